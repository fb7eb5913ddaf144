/*
 * Builds and edits a sample record through a table of field descriptions instead of fixed offsets
 * in each setter. Set is the checked way in: it validates against the table, sends start and end
 * to their own methods, clamps the addresses marked movesWithStart and then stores. Store writes
 * without checks and adds the tag that an address needs. Changes to either bound pass over the
 * marked fields and then recompute the buffer size.
 */
#include "DataModels/SampleImage.h"

#include <algorithm>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Unknown1 = 3 and Unknown2 = 1; the other flags clear.
constexpr std::int64_t DefaultUnknown1 = 3;
constexpr std::int64_t DefaultUnknown2 = 1;

} // namespace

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
    // Store is used rather than Set because Set clamps against bounds that are not yet in the
    // record; a start set before its end would be cut down to whatever the end held.
    Store(Field::Pitch, pitch);
    Store(Field::LoopTune, loopTune);
    // Each flag is a field of its own here. Unknown3 gets no store, so it keeps the value of the
    // fresh bytes.
    Store(Field::Unknown1, DefaultUnknown1);
    Store(Field::Reverse, reverse ? 1 : 0);
    Store(Field::Unknown2, DefaultUnknown2);
    Store(Field::OneShot, oneShot ? 1 : 0);
    Store(Field::Boost12dB, boost12dB ? 1 : 0);
    Store(Field::FilterCoefficient1, filterCoefficient1);
    Store(Field::FilterCoefficient2, filterCoefficient2);
    Store(Field::StartAddress, startAddress);
    Store(Field::Offset1Address, offset1Address);
    Store(Field::LoopAddress, loopAddress);
    Store(Field::EndAddress, endAddress);
    // Both unknown words begin at the start address; what happens to them later depends on whether
    // the table marks them movesWithStart.
    Store(Field::Unknown4, startAddress);
    Store(Field::Unknown5, startAddress);
    Store(Field::Offset2Address, offset2Address);
    Store(Field::Offset3Address, offset3Address);
    Store(Field::Offset4Address, offset4Address);
    Store(Field::Offset5Address, offset5Address);
    Store(Field::Offset6Address, offset6Address);
    Store(Field::Offset7Address, offset7Address);
    Store(Field::Offset8Address, offset8Address);
    Store(Field::BufferAddress, bufferAddress);
    Store(Field::BufferSize, bufferSize);
    SetName(name);
}

void SampleImage::Sample::Store(Field field, std::int64_t value)
{
    const RecordField& recordField = FieldOf(field);
    bytes.SetField(recordField, value);
    // An address has its tag in a separate byte three past its offset, so a field at offset 16 has
    // its tag at 19. The tag is written after the value, and code that bypasses Store must supply
    // it itself.
    if (recordField.type == FieldType::Address)
    {
        const RecordField tag = RecordFields::Free(L"Tag", recordField.offset + 3, 0, 8, FieldType::Unsigned);
        bytes.SetField(tag, field == Field::StartAddress ? StartTag : AddressTag);
    }
}

bool SampleImage::Sample::Set(Field field, std::int64_t value)
{
    const RecordField& recordField = FieldOf(field);
    // The check comes before the narrowing to 32 bits and before the clamp, so a value the table
    // refuses is reported rather than adjusted.
    recordField.Check(value, IsValidationCheckEnabled());
    // Start and end leave here because changing them also affects the dependent addresses and the
    // buffer size.
    if (field == Field::StartAddress)
    {
        return SetStart(static_cast<std::uint32_t>(value));
    }
    if (field == Field::EndAddress)
    {
        return SetEnd(static_cast<std::uint32_t>(value));
    }
    if (recordField.movesWithStart)
    {
        // A record whose start lies above its end gets the start address.
        value = std::max<std::int64_t>(std::min<std::int64_t>(value, GetEndAddress()), GetStartAddress());
    }
    // Compared after clamping: with the end at 200 and the field already there, a request for 250
    // becomes 200 and returns false.
    if (Get(field) == value)
    {
        return false;
    }
    Store(field, value);
    return true;
}

template <class Function> void SampleImage::Sample::ForEachDependentAddress(Function&& function)
{
    // The position in Fields is cast to a Field, so the table must keep the order of the
    // enumeration. Marking a table line movesWithStart is enough to include it in clamping and
    // moving.
    for (std::size_t position = 0; position < Fields.size(); ++position)
    {
        if (Fields[position].movesWithStart)
        {
            function(static_cast<Field>(position));
        }
    }
}

bool SampleImage::Sample::SetStart(std::uint32_t value)
{
    const std::uint32_t start = std::min(value, GetEndAddress());
    if (start == GetStartAddress())
    {
        return false;
    }
    // The new start must be in the record before the pass, since Set clamps each dependent against
    // it.
    Store(Field::StartAddress, start);
    ForEachDependentAddress(
        [&](Field field)
        {
            if (GetWord(field) < start)
            {
                Set(field, start);
            }
        });
    return AdjustBufferSize();
}

bool SampleImage::Sample::SetEnd(std::uint32_t value)
{
    // A request below the start is raised to it, so the range holds at least one address.
    const std::uint32_t end = std::max(value, GetStartAddress());
    if (end == GetEndAddress())
    {
        return false;
    }
    Store(Field::EndAddress, end);
    ForEachDependentAddress(
        [&](Field field)
        {
            // With the end lowered from 200 to 180, an offset at 190 becomes 180 and one at 150
            // stays.
            if (GetWord(field) > end)
            {
                Set(field, end);
            }
        });
    return AdjustBufferSize();
}

bool SampleImage::Sample::AdjustBufferSize()
{
    // Both bounds count: start 10 and end 14 cover 5 addresses and give a size of 10.
    return bytes.ReplaceField(FieldOf(Field::BufferSize), (GetEndAddress() - GetStartAddress() + 1u) * 2u);
}

stdext::tstring SampleImage::Sample::GetName() const
{
    return stdext::to_tstring(bytes.GetText(FieldOf(Field::Name)));
}

bool SampleImage::Sample::SetName(const stdext::tstring& name)
{
    return bytes.SetText(FieldOf(Field::Name), stdext::to_string(name));
}

void SampleImage::Sample::ClampOffsets()
{
    // A word read from a file may hold an address beyond the data area, which the setter refuses; taking it
    // down to the end first leaves the setter only the clamp. The loop is left as it is.
    ForEachDependentAddress(
        [&](Field field)
        {
            // The loop address carries the same movesWithStart mark as the offsets, so it has to
            // be left out by name.
            if (field != Field::LoopAddress)
            {
                Set(field, std::min(GetWord(field), GetEndAddress()));
            }
        });
}

void SampleImage::Sample::MoveTo(std::uint32_t newStart)
{
    ClampOffsets();
    const std::uint32_t start = GetStartAddress();
    if (newStart > start)
    {
        const std::uint32_t distance = newStart - start;
        // The bound on the side of the move goes first, to open room for the dependents. Moving
        // start 10, offset 12 and end 14 to a start of 20 sets the end to 24, the offset to 22 and
        // then the start to 20; the size is 10 again after the last step.
        SetEndAddress(GetEndAddress() + distance);
        ForEachDependentAddress([&](Field field) { Set(field, GetWord(field) + distance); });
        SetStartAddress(newStart);
    }
    else if (newStart < start)
    {
        const std::uint32_t distance = start - newStart;
        // Downwards the start opens the room and the end closes it last, so no dependent is
        // clamped at a bound that has yet to move.
        SetStartAddress(newStart);
        ForEachDependentAddress([&](Field field) { Set(field, GetWord(field) - distance); });
        SetEndAddress(GetEndAddress() - distance);
    }
}

} // namespace Velmora::Core::DataModels
