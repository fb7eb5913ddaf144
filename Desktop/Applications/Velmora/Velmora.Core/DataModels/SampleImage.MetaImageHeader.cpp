/*
 * Starts a header with the expected maker and format ids; later changes go through Set, which
 * checks a value before storing it.
 */
#include "DataModels/SampleImage.h"

namespace Velmora::Core::DataModels
{

SampleImage::MetaImageHeader::MetaImageHeader()
{
    bytes.SetField(FieldOf(Field::MakerId), ExpectedMakerId);
    bytes.SetField(FieldOf(Field::FormatId), ExpectedFormatId);
}

bool SampleImage::MetaImageHeader::Set(Field field, std::int64_t value)
{
    const RecordField& recordField = FieldOf(field);
    recordField.Check(value, IsValidationCheckEnabled());
    return bytes.ReplaceField(recordField, value);
}

} // namespace Velmora::Core::DataModels
