/*
 * Keeps a zone's settings as fields at fixed offsets in one record, from the sample id at byte 0
 * to the last field at byte 19. The constructor narrows its arguments and writes them without any
 * range check. Most setters go through SetRanged, which throws on a value outside the field's
 * range before the bytes change, and return what Replace returns. SetBank and the three unknown
 * fields depend on the validation switch as well.
 */
#include "DataModels/SampleImage.h"

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Shared by the default constructor and SetBank, so a new record's bank is the one validation
// accepts.
constexpr int DefaultBank = 2;

// Each number goes with SourceFileName to the check in the setter it is named for. They are fixed
// values, so moving code in this file does not change them.
constexpr int SetSampleIdLine = 323;
constexpr int SetBankLine = 341;
constexpr int SetTopKeyLine = 359;
constexpr int SetOriginalKeyLine = 376;
constexpr int SetPitchLine = 409;
constexpr int SetLevelLine = 426;
constexpr int SetUnknown1RuleLine = 443;
constexpr int SetUnknown1RangeLine = 444;
constexpr int SetUnknown2RuleLine = 461;
constexpr int SetUnknown2RangeLine = 462;
constexpr int SetFilterCutoffLine = 479;
constexpr int SetFilterResonanceLine = 496;
constexpr int SetFadeInTimeLine = 513;
constexpr int SetUnknown3RuleLine = 530;
constexpr int SetUnknown3RangeLine = 531;
constexpr int SetLevelBoostLine = 548;
constexpr int SetLowBoostLine = 565;
constexpr int SetEqLowLine = 582;
constexpr int SetEqMidLine = 599;
constexpr int SetEqHighLine = 616;

} // namespace

SampleImage::Index::Index() : Index(-1, DefaultBank, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {}

SampleImage::Index::Index(int sampleId, int bank, int topKey, int originalKey, bool constantPitch, int pitch,
                          int level, int filterCutoff, int filterResonance, int fadeInTime, int levelBoost,
                          int lowBoost, int eqLow, int eqMid, int eqHigh)
{
    // The casts drop what does not fit: a top key of 128 is kept, 300 becomes 44, and a level of
    // 200 becomes -56. InsertIndex depends on 128 being accepted. Bytes 9, 10 and 14 are not
    // written here.
    bytes.Set<std::int16_t, 0>(static_cast<std::int16_t>(sampleId));
    bytes.Set<std::uint8_t, 2>(static_cast<std::uint8_t>(bank));
    bytes.Set<std::uint8_t, 3>(static_cast<std::uint8_t>(topKey));
    bytes.Set<std::uint8_t, 4>(static_cast<std::uint8_t>(originalKey));
    bytes.Set<std::uint8_t, 5>(constantPitch ? 1 : 0);
    bytes.Set<std::int16_t, 6>(static_cast<std::int16_t>(pitch));
    bytes.Set<std::int8_t, 8>(static_cast<std::int8_t>(level));
    bytes.Set<std::int8_t, 11>(static_cast<std::int8_t>(filterCutoff));
    bytes.Set<std::uint8_t, 12>(static_cast<std::uint8_t>(filterResonance));
    bytes.Set<std::uint8_t, 13>(static_cast<std::uint8_t>(fadeInTime));
    bytes.Set<std::uint8_t, 15>(static_cast<std::uint8_t>(levelBoost));
    bytes.Set<std::uint8_t, 16>(static_cast<std::uint8_t>(lowBoost));
    bytes.Set<std::int8_t, 17>(static_cast<std::int8_t>(eqLow));
    bytes.Set<std::int8_t, 18>(static_cast<std::int8_t>(eqMid));
    bytes.Set<std::int8_t, 19>(static_cast<std::int8_t>(eqHigh));
}

template <class T, std::size_t Offset>
bool SampleImage::Index::SetRanged(int value, int minimum, int maximum, int line)
{
    // The range is tested on the full int, before the value is narrowed to T; otherwise 300 could
    // pass as 44 in a byte. The limits given must themselves fit T.
    _ThrowIfOutOfRange<int>(value, minimum, maximum, SourceFileName, line);
    return bytes.Replace<T, Offset>(value);
}

// With validation on, every value is refused, even the one already stored; with it off, any byte
// value is accepted. The two line numbers tell these two checks apart.
template <std::size_t Offset> bool SampleImage::Index::SetUnknown(int value, int ruleLine, int rangeLine)
{
    _ThrowIfTrue(IsValidationCheckEnabled(), SourceFileName, ruleLine);
    return SetRanged<std::uint8_t, Offset>(value, 0, 255, rangeLine);
}

bool SampleImage::Index::SetSampleId(int value)
{
    // -1 means no sample. A record does not know how many samples its image has, so an id past the
    // last one is accepted here and found by FindSampleIdFault.
    return SetRanged<std::int16_t, 0>(value, -1, 32767, SetSampleIdLine);
}

bool SampleImage::Index::SetBank(int value)
{
    // The condition holds when validation is off or the bank is the default, so only validation
    // restricts the bank.
    _ThrowIfFalse(!IsValidationCheckEnabled() || value == DefaultBank, SourceFileName, SetBankLine);
    return bytes.Replace<std::uint8_t, 2>(value);
}

bool SampleImage::Index::SetTopKey(int value)
{
    // A record can still hold 128, which InsertIndex stores through the constructor, but that
    // value cannot be set here.
    return SetRanged<std::uint8_t, 3>(value, 0, 127, SetTopKeyLine);
}

bool SampleImage::Index::SetOriginalKey(int value)
{
    return SetRanged<std::uint8_t, 4>(value, 0, 127, SetOriginalKeyLine);
}

bool SampleImage::Index::SetConstantPitch(bool value)
{
    return bytes.Replace<std::uint8_t, 5>(value ? 1 : 0);
}

bool SampleImage::Index::SetPitch(int value)
{
    return SetRanged<std::int16_t, 6>(value, -32768, 32767, SetPitchLine);
}

bool SampleImage::Index::SetLevel(int value)
{
    // The whole range of a signed byte is allowed; the check is there to stop larger values from
    // wrapping.
    return SetRanged<std::int8_t, 8>(value, -128, 127, SetLevelLine);
}

bool SampleImage::Index::SetUnknown1(int value)
{
    return SetUnknown<9>(value, SetUnknown1RuleLine, SetUnknown1RangeLine);
}

bool SampleImage::Index::SetUnknown2(int value)
{
    return SetUnknown<10>(value, SetUnknown2RuleLine, SetUnknown2RangeLine);
}

bool SampleImage::Index::SetFilterCutoff(int value)
{
    // The byte is signed, but only its negative half and 0 are allowed, so 1 throws although it
    // would fit.
    return SetRanged<std::int8_t, 11>(value, -128, 0, SetFilterCutoffLine);
}

bool SampleImage::Index::SetFilterResonance(int value)
{
    return SetRanged<std::uint8_t, 12>(value, 0, 127, SetFilterResonanceLine);
}

bool SampleImage::Index::SetFadeInTime(int value)
{
    return SetRanged<std::uint8_t, 13>(value, 0, 127, SetFadeInTimeLine);
}

bool SampleImage::Index::SetUnknown3(int value)
{
    return SetUnknown<14>(value, SetUnknown3RuleLine, SetUnknown3RangeLine);
}

bool SampleImage::Index::SetLevelBoost(int value)
{
    // Both boosts are unsigned bytes limited to 127, half of what the byte could hold.
    return SetRanged<std::uint8_t, 15>(value, 0, 127, SetLevelBoostLine);
}

bool SampleImage::Index::SetLowBoost(int value)
{
    return SetRanged<std::uint8_t, 16>(value, 0, 127, SetLowBoostLine);
}

bool SampleImage::Index::SetEqLow(int value)
{
    // The three Eq fields are signed and take the full range of their byte, unlike the boosts
    // before them.
    return SetRanged<std::int8_t, 17>(value, -128, 127, SetEqLowLine);
}

bool SampleImage::Index::SetEqMid(int value)
{
    return SetRanged<std::int8_t, 18>(value, -128, 127, SetEqMidLine);
}

bool SampleImage::Index::SetEqHigh(int value)
{
    return SetRanged<std::int8_t, 19>(value, -128, 127, SetEqHighLine);
}

} // namespace Velmora::Core::DataModels
