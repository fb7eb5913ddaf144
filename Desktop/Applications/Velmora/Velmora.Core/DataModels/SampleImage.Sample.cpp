/*
 * Builds and edits one sample record held as packed bytes at fixed offsets. Simple values are
 * range-checked and replaced, flags share one byte, and addresses are stored together with a tag.
 * The start and end addresses bound nine dependent addresses: changing either bound pulls in those
 * left outside and recomputes the buffer size. Moving the whole record relies on those same
 * setters, so the order in which the bounds and the dependents are set matters.
 */
#include "DataModels/SampleImage.h"

#include <algorithm>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Unknown1 = 3 and Unknown2 = 1; the other flags clear.
constexpr std::uint8_t DefaultFlags = 0x13;

// These numbers go to the throw helpers with SourceFileName as the place of a failed check; they
// do not follow the position of the setters below. Setters that validation checking can refuse
// have two: RuleLine for that refusal and RangeLine for a value out of range.
constexpr int SetPitchLine = 718;
constexpr int SetLoopTuneLine = 735;
constexpr int SetUnknown1RuleLine = 752;
constexpr int SetUnknown1RangeLine = 753;
constexpr int SetUnknown2RuleLine = 786;
constexpr int SetUnknown2RangeLine = 787;
constexpr int SetUnknown3RuleLine = 836;
constexpr int SetUnknown3RangeLine = 837;
constexpr int SetFilterCoefficient1Line = 854;
constexpr int SetFilterCoefficient2Line = 871;
constexpr int SetStartAddressLine = 888;
constexpr int SetOffset1AddressLine = 933;
constexpr int SetLoopAddressLine = 953;
constexpr int SetEndAddressLine = 973;
constexpr int SetUnknown4RuleLine = 1018;
constexpr int SetUnknown4RangeLine = 1019;
constexpr int SetUnknown5RuleLine = 1036;
constexpr int SetUnknown5RangeLine = 1037;
constexpr int SetOffset2AddressLine = 1054;
constexpr int SetOffset3AddressLine = 1074;
constexpr int SetOffset4AddressLine = 1094;
constexpr int SetOffset5AddressLine = 1114;
constexpr int SetOffset6AddressLine = 1134;
constexpr int SetOffset7AddressLine = 1154;
constexpr int SetOffset8AddressLine = 1174;

} // namespace

// Getter and setter of the addresses kept between start and end. The loop address must stay first,
// because ClampOffsets skips the first entry. Unknown4 and Unknown5 are absent, so neither a
// change of bounds nor a move touches them.
const std::array<SampleImage::Sample::DependentAddress, 9> SampleImage::Sample::DependentAddresses{{
    {&Sample::GetLoopAddress, &Sample::SetLoopAddress},
    {&Sample::GetOffset1Address, &Sample::SetOffset1Address},
    {&Sample::GetOffset2Address, &Sample::SetOffset2Address},
    {&Sample::GetOffset3Address, &Sample::SetOffset3Address},
    {&Sample::GetOffset4Address, &Sample::SetOffset4Address},
    {&Sample::GetOffset5Address, &Sample::SetOffset5Address},
    {&Sample::GetOffset6Address, &Sample::SetOffset6Address},
    {&Sample::GetOffset7Address, &Sample::SetOffset7Address},
    {&Sample::GetOffset8Address, &Sample::SetOffset8Address},
}};

SampleImage::Sample::Sample()
    : Sample(0, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"")
{
}

SampleImage::Sample::Sample(std::int16_t pitch, std::int8_t loopTune, bool reverse, bool oneShot,
                            bool boost12dB, std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                            std::uint32_t startAddress, std::uint32_t offset1Address,
                            std::uint32_t loopAddress, std::uint32_t endAddress, std::uint32_t offset2Address,
                            std::uint32_t offset3Address, std::uint32_t offset4Address,
                            std::uint32_t offset5Address, std::uint32_t offset6Address,
                            std::uint32_t offset7Address, std::uint32_t offset8Address,
                            std::uint32_t bufferAddress, std::uint32_t bufferSize,
                            const stdext::tstring& name)
{
    // The values are stored as passed: the addresses are not compared with one another, and the
    // buffer size is not derived from them.
    bytes.Set<std::int16_t, 0>(pitch);
    bytes.Set<std::int8_t, 2>(loopTune);
    // A reversed one-shot sample without boost gets 0x13 | 0x08 | 0x20 = 0x3B.
    bytes.Set<std::uint8_t, 3>(static_cast<std::uint8_t>(DefaultFlags | (reverse ? 0x08 : 0) |
                                                         (oneShot ? 0x20 : 0) | (boost12dB ? 0x40 : 0)));
    bytes.Set<std::int16_t, 4>(filterCoefficient1);
    bytes.Set<std::int16_t, 6>(filterCoefficient2);
    // The start word carries a tag of its own; the other address words share AddressTag. The
    // setters below pass the same tags again with each store.
    StoreAddress<StartWord>(startAddress, StartTag);
    StoreAddress<Offset1Word>(offset1Address, AddressTag);
    StoreAddress<LoopWord>(loopAddress, AddressTag);
    StoreAddress<EndWord>(endAddress, AddressTag);
    // Both unknown words begin as copies of the start address but do not follow it when it changes
    // later.
    StoreAddress<Unknown4Word>(startAddress, AddressTag);
    StoreAddress<Unknown5Word>(startAddress, AddressTag);
    StoreAddress<Offset2Word>(offset2Address, AddressTag);
    // Offsets 3 to 8 lie in consecutive four-byte words behind offset 2, so offset n is at
    // Offset2Word + 4 * (n - 2), and offset 8 at + 24.
    StoreAddress<Offset2Word + 4>(offset3Address, AddressTag);
    StoreAddress<Offset2Word + 8>(offset4Address, AddressTag);
    StoreAddress<Offset2Word + 12>(offset5Address, AddressTag);
    StoreAddress<Offset2Word + 16>(offset6Address, AddressTag);
    StoreAddress<Offset2Word + 20>(offset7Address, AddressTag);
    StoreAddress<Offset2Word + 24>(offset8Address, AddressTag);
    bytes.Set<std::uint32_t, 60>(bufferAddress);
    bytes.Set<std::uint32_t, 64>(bufferSize);
    SetName(name);
}

// The check runs on the int, before the value is narrowed to T; afterwards 200 in a signed byte
// would already read as -56. The bounds passed in must therefore fit T.
template <class T, std::size_t Offset>
bool SampleImage::Sample::SetRanged(int value, int minimum, int maximum, int line)
{
    _ThrowIfOutOfRange<int>(value, minimum, maximum, SourceFileName, line);
    return bytes.Replace<T, Offset>(value);
}

// Changes one group of bits in the shared flag byte and keeps its neighbours. Setting Unknown1
// (shift 0, width 3) to 5 in 0x13 gives mask 0x07, then 0x10 | 0x05 = 0x15. Bits of value beyond
// the width are cut off by the mask, so callers pass a value that fits.
template <int Shift, int Width> bool SampleImage::Sample::SetFlagBits(int value)
{
    if (GetFlagBits<Shift, Width>() == value)
    {
        return false;
    }
    constexpr int mask = ((1 << Width) - 1) << Shift;
    const int flags = bytes.Get<std::uint8_t, 3>();
    bytes.Set<std::uint8_t, 3>(static_cast<std::uint8_t>((flags & ~mask) | ((value << Shift) & mask)));
    return true;
}

template <int Shift, int Width>
bool SampleImage::Sample::SetUnknownFlag(int value, int ruleLine, int rangeLine)
{
    // While validation checking is on this throws whatever the value is, even one equal to the
    // stored value.
    _ThrowIfTrue(IsValidationCheckEnabled(), SourceFileName, ruleLine);
    // The upper bound follows from the width: 7 for three bits, 1 for a single bit.
    _ThrowIfOutOfRange<int>(value, 0, (1 << Width) - 1, SourceFileName, rangeLine);
    return SetFlagBits<Shift, Width>(value);
}

// Two limits act differently here: a value above AddressLimit throws, while one merely outside
// start and end is moved to the nearer of them. With start 100 and end 200, 250 is stored as 200
// and 50 as 100. The result tells whether the stored address changed, so a request clamped to the
// present address returns false.
template <std::size_t Word> bool SampleImage::Sample::SetDependentAddress(std::uint32_t value, int line)
{
    _ThrowIfOutOfRange<std::uint32_t>(value, 0, AddressLimit, SourceFileName, line);
    // A record whose start lies above its end gets the start address.
    const std::uint32_t clamped = std::max(std::min(value, GetEndAddress()), GetStartAddress());
    if (clamped == GetAddress<Word>())
    {
        return false;
    }
    StoreAddress<Word>(clamped, AddressTag);
    return true;
}

// Unlike a dependent address, the value is not clamped between start and end, and it can be set
// only while validation checking is off.
template <std::size_t Word>
bool SampleImage::Sample::SetUnknownAddress(std::uint32_t value, int ruleLine, int rangeLine)
{
    _ThrowIfTrue(IsValidationCheckEnabled(), SourceFileName, ruleLine);
    _ThrowIfOutOfRange<std::uint32_t>(value, 0, AddressLimit, SourceFileName, rangeLine);
    if (value == GetAddress<Word>())
    {
        return false;
    }
    StoreAddress<Word>(value, AddressTag);
    return true;
}

bool SampleImage::Sample::SetPitch(int value)
{
    return SetRanged<std::int16_t, 0>(value, -32768, 32767, SetPitchLine);
}

bool SampleImage::Sample::SetLoopTune(int value)
{
    // The range is narrower than the signed byte that holds the value.
    return SetRanged<std::int8_t, 2>(value, -99, 99, SetLoopTuneLine);
}

// The flag byte from its lowest bit: Unknown1 in bits 0 to 2, Reverse in 3, Unknown2 in 4, OneShot
// in 5, Boost12dB in 6 and Unknown3 in 7.
bool SampleImage::Sample::SetUnknown1(int value)
{
    return SetUnknownFlag<0, 3>(value, SetUnknown1RuleLine, SetUnknown1RangeLine);
}

bool SampleImage::Sample::SetReverse(bool value)
{
    return SetFlagBits<3, 1>(value ? 1 : 0);
}

bool SampleImage::Sample::SetUnknown2(int value)
{
    return SetUnknownFlag<4, 1>(value, SetUnknown2RuleLine, SetUnknown2RangeLine);
}

bool SampleImage::Sample::SetOneShot(bool value)
{
    return SetFlagBits<5, 1>(value ? 1 : 0);
}

bool SampleImage::Sample::SetBoost12dB(bool value)
{
    return SetFlagBits<6, 1>(value ? 1 : 0);
}

bool SampleImage::Sample::SetUnknown3(int value)
{
    return SetUnknownFlag<7, 1>(value, SetUnknown3RuleLine, SetUnknown3RangeLine);
}

bool SampleImage::Sample::SetFilterCoefficient1(int value)
{
    return SetRanged<std::int16_t, 4>(value, -32768, 32767, SetFilterCoefficient1Line);
}

bool SampleImage::Sample::SetFilterCoefficient2(int value)
{
    return SetRanged<std::int16_t, 6>(value, -32768, 32767, SetFilterCoefficient2Line);
}

bool SampleImage::Sample::SetStartAddress(std::uint32_t value)
{
    _ThrowIfOutOfRange<std::uint32_t>(value, 0, AddressLimit, SourceFileName, SetStartAddressLine);
    // The start cannot pass the end: with the end at 200, a request for 250 gives 200.
    const std::uint32_t start = std::min(value, GetEndAddress());
    if (start == GetStartAddress())
    {
        return false;
    }
    // Stored before the loop, because the dependent setters clamp against the start in the record;
    // with the old start still there they would accept the same values but later reads would
    // disagree.
    StoreAddress<StartWord>(start, StartTag);
    for (const auto& [get, set] : DependentAddresses)
    {
        // Only addresses now below the start are raised to it. Lowering the start leaves valid
        // ones where they are.
        if ((this->*get)() < start)
        {
            (this->*set)(start);
        }
    }
    return AdjustBufferSize();
}

bool SampleImage::Sample::SetEndAddress(std::uint32_t value)
{
    _ThrowIfOutOfRange<std::uint32_t>(value, 0, AddressLimit, SourceFileName, SetEndAddressLine);
    // The end cannot fall below the start: with the start at 100, a request for 50 gives 100.
    const std::uint32_t end = std::max(value, GetStartAddress());
    if (end == GetEndAddress())
    {
        return false;
    }
    StoreAddress<EndWord>(end, AddressTag);
    for (const auto& [get, set] : DependentAddresses)
    {
        // The new end is already in the record, so the setter clamps against it. Raising the end
        // leaves addresses that lay within the old bounds unchanged.
        if ((this->*get)() > end)
        {
            (this->*set)(end);
        }
    }
    return AdjustBufferSize();
}

bool SampleImage::Sample::SetOffset1Address(std::uint32_t value)
{
    return SetDependentAddress<Offset1Word>(value, SetOffset1AddressLine);
}

bool SampleImage::Sample::SetLoopAddress(std::uint32_t value)
{
    return SetDependentAddress<LoopWord>(value, SetLoopAddressLine);
}

bool SampleImage::Sample::SetUnknown4(std::uint32_t value)
{
    return SetUnknownAddress<Unknown4Word>(value, SetUnknown4RuleLine, SetUnknown4RangeLine);
}

bool SampleImage::Sample::SetUnknown5(std::uint32_t value)
{
    return SetUnknownAddress<Unknown5Word>(value, SetUnknown5RuleLine, SetUnknown5RangeLine);
}

bool SampleImage::Sample::SetOffset2Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word>(value, SetOffset2AddressLine);
}

bool SampleImage::Sample::SetOffset3Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 4>(value, SetOffset3AddressLine);
}

bool SampleImage::Sample::SetOffset4Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 8>(value, SetOffset4AddressLine);
}

bool SampleImage::Sample::SetOffset5Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 12>(value, SetOffset5AddressLine);
}

bool SampleImage::Sample::SetOffset6Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 16>(value, SetOffset6AddressLine);
}

bool SampleImage::Sample::SetOffset7Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 20>(value, SetOffset7AddressLine);
}

bool SampleImage::Sample::SetOffset8Address(std::uint32_t value)
{
    return SetDependentAddress<Offset2Word + 24>(value, SetOffset8AddressLine);
}

bool SampleImage::Sample::SetBufferAddress(std::uint32_t value)
{
    // The full 32-bit value is accepted, with no AddressLimit check and no effect on the other
    // addresses.
    return bytes.Replace<std::uint32_t, 60>(value);
}

bool SampleImage::Sample::AdjustBufferSize()
{
    // The end address is inclusive, hence the + 1, and the size is twice the number of addresses:
    // start 100 and end 199 give 100 * 2 = 200. Equal start and end give 2.
    return bytes.Replace<std::uint32_t, 64>((GetEndAddress() - GetStartAddress() + 1u) * 2u);
}

stdext::tstring SampleImage::Sample::GetName() const
{
    return stdext::to_tstring(bytes.GetText<68, 24>());
}

bool SampleImage::Sample::SetName(const stdext::tstring& name)
{
    // The text is narrowed first and goes to the same 24 bytes at offset 68 that GetName reads.
    return bytes.SetText<68, 24>(stdext::to_string(name));
}

void SampleImage::Sample::ClampOffsets()
{
    // A word read from a file may hold an address beyond the data area, which the setter refuses; taking it
    // down to the end first leaves the setter only the clamp.
    for (auto dependent = DependentAddresses.begin() + 1; dependent != DependentAddresses.end(); ++dependent)
    {
        (this->*dependent->set)(std::min((this->*dependent->get)(), GetEndAddress()));
    }
}

// Shifts start, end and the dependent addresses by one distance, so the length and the relative
// positions stay. If newStart equals the present start, only the clamping of the offsets takes
// effect.
void SampleImage::Sample::MoveTo(std::uint32_t newStart)
{
    ClampOffsets();
    const std::uint32_t start = GetStartAddress();
    if (newStart > start)
    {
        const std::uint32_t distance = newStart - start;
        // Going up, the end moves first to make room. From start 100, loop 150 and end 200 to a
        // start of 300, the end becomes 400, the loop 350 and the start 300. Moving the start
        // first would stop it at the old end, 200. An end beyond AddressLimit throws here, before
        // the other addresses are shifted.
        SetEndAddress(GetEndAddress() + distance);
        for (const auto& [get, set] : DependentAddresses)
        {
            (this->*set)((this->*get)() + distance);
        }
        SetStartAddress(newStart);
    }
    else if (newStart < start)
    {
        const std::uint32_t distance = start - newStart;
        // Going down, the order is reversed: from 100, 150 and 200 to a start of 50, the start
        // becomes 50, the loop 100 and the end 150. Lowering the end first could push it against
        // the old start and drag the dependents down with it.
        SetStartAddress(newStart);
        for (const auto& [get, set] : DependentAddresses)
        {
            (this->*set)((this->*get)() - distance);
        }
        SetEndAddress(GetEndAddress() - distance);
    }
}

} // namespace Velmora::Core::DataModels
