/*
 * Builds a multisample's record and reaches its fields through their descriptions, with the name
 * handled as text and numbers going through Set.
 */
#include "DataModels/SampleImage.h"

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels
{

SampleImage::Multisample::Multisample()
{
    SetName(L"");
}

SampleImage::Multisample::Multisample(std::uint16_t startIndex, int indexCount, int offsetCount,
                                      const stdext::tstring& name)
{
    // The Store calls do not pass through Set, so its check is not made by this constructor.
    StoreStartIndex(startIndex);
    StoreIndexCount(indexCount);
    StoreOffsetCount(offsetCount);
    SetName(name);
}

bool SampleImage::Multisample::Set(Field field, std::int64_t value)
{
    const RecordField& recordField = FieldOf(field);
    // A refused value throws here, before the record is touched.
    recordField.Check(value, IsValidationCheckEnabled());
    return bytes.ReplaceField(recordField, value);
}

stdext::tstring SampleImage::Multisample::GetName() const
{
    return stdext::to_tstring(bytes.GetText(FieldOf(Field::Name)));
}

bool SampleImage::Multisample::SetName(const stdext::tstring& name)
{
    return bytes.SetText(FieldOf(Field::Name), stdext::to_string(name));
}

} // namespace Velmora::Core::DataModels
