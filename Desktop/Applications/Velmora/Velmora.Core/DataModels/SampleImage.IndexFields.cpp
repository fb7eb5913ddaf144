/*
 * Builds and changes a zone's record by naming its fields rather than their byte offsets. FieldOf
 * supplies the description of a field, which says where a value goes and, in Set, whether it is
 * allowed.
 */
#include "DataModels/SampleImage.h"

#include <utility>

namespace Velmora::Core::DataModels
{

SampleImage::Index::Index() : Index(-1, DefaultBank, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {}

SampleImage::Index::Index(int sampleId, int bank, int topKey, int originalKey, bool constantPitch, int pitch,
                          int level, int filterCutoff, int filterResonance, int fadeInTime, int levelBoost,
                          int lowBoost, int eqLow, int eqMid, int eqHigh)
{
    const std::array<std::pair<Field, int>, 15> values{{
        {Field::SampleId, sampleId},
        {Field::Bank, bank},
        {Field::TopKey, topKey},
        {Field::OriginalKey, originalKey},
        {Field::ConstantPitch, constantPitch ? 1 : 0},
        {Field::Pitch, pitch},
        {Field::Level, level},
        {Field::FilterCutoff, filterCutoff},
        {Field::FilterResonance, filterResonance},
        {Field::FadeInTime, fadeInTime},
        {Field::LevelBoost, levelBoost},
        {Field::LowBoost, lowBoost},
        {Field::EqLow, eqLow},
        {Field::EqMid, eqMid},
        {Field::EqHigh, eqHigh},
    }};
    // Check is not called here, unlike in Set, so the constructor itself refuses nothing; a caller
    // that needs valid values must ensure them.
    for (const auto& [field, value] : values)
    {
        bytes.SetField(FieldOf(field), value);
    }
}

bool SampleImage::Index::Set(Field field, std::int64_t value)
{
    const RecordField& recordField = FieldOf(field);
    // Check's only way to stop the change is to throw, so it must come before the bytes are
    // replaced.
    recordField.Check(value, IsValidationCheckEnabled());
    return bytes.ReplaceField(recordField, value);
}

} // namespace Velmora::Core::DataModels
