/*
 * Builds a multisample's record and gives access to its offset count and name, converting the name
 * between the program's strings and the record's text.
 */
#include "DataModels/SampleImage.h"

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr int SetOffsetCountLine = 199;

} // namespace

SampleImage::Multisample::Multisample()
{
    SetName(L"");
}

SampleImage::Multisample::Multisample(std::uint16_t startIndex, int indexCount, int offsetCount,
                                      const stdext::tstring& name)
{
    StoreStartIndex(startIndex);
    StoreIndexCount(indexCount);
    // The Store call bypasses SetOffsetCount, so its limit of 0 to 8 is not tested by this
    // constructor.
    StoreOffsetCount(offsetCount);
    SetName(name);
}

bool SampleImage::Multisample::SetOffsetCount(int value)
{
    _ThrowIfOutOfRange<int>(value, 0, 8, SourceFileName, SetOffsetCountLine);
    return bytes.Replace<std::uint8_t, 3>(value);
}

stdext::tstring SampleImage::Multisample::GetName() const
{
    return stdext::to_tstring(bytes.GetText<4, 24>());
}

bool SampleImage::Multisample::SetName(const stdext::tstring& name)
{
    // GetName reads with the same 4 and 24; the two must change together.
    return bytes.SetText<4, 24>(stdext::to_string(name));
}

} // namespace Velmora::Core::DataModels
