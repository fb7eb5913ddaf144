/*
 * Removes, moves and copies samples while the indices keep referring to the same sounds. An index
 * names its sample by position in the list, so a change of positions is followed by a matching
 * change of the stored ids. Checks come before the list is touched, and the header's count is
 * updated last when the list's length changes.
 */
#include "DataModels/SampleImage.h"

#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr int MaxSampleId = 32767;

// Where a sample id goes when the record at "from" is moved to "to".
int MovedSampleId(int sampleId, int from, int to)
{
    // Moving 1 to 3 turns id 1 into 3, 2 into 1 and 3 into 2; moving 3 to 1 turns 3 into 1, 1 into
    // 2 and 2 into 3.
    if (sampleId == from)
    {
        return to;
    }
    if (from < to && sampleId > from && sampleId <= to)
    {
        return sampleId - 1;
    }
    if (from > to && sampleId >= to && sampleId < from)
    {
        return sampleId + 1;
    }
    return sampleId;
}

} // namespace

void SampleImage::RemoveSample(int sampleId)
{
    RequireCountsMatchLists();
    _ThrowIfOutOfRange<int>(sampleId, 0, static_cast<int>(header.GetSampleCount()) - 1,
                            SampleImageLocations::RemoveSampleId);
    // A sample in use is refused, as its indices would otherwise pass to the sample that slides
    // into its place.
    _ThrowIfTrue(std::any_of(indices.begin(), indices.end(),
                             [sampleId](const auto& index) { return index->GetSampleId() == sampleId; }),
                 SampleImageLocations::RemoveSampleInUse);

    samples.erase(samples.begin() + sampleId);
    // After sample 2 is removed, id 3 becomes 2 and id 4 becomes 3. Id 2 itself occurs nowhere,
    // thanks to the check above.
    ShiftSampleIds(sampleId + 1, -1);
    header.SetSampleCount(static_cast<std::uint32_t>(samples.size()));
}

void SampleImage::MoveSample(int sampleId, int samplePosition)
{
    RequireCountsMatchLists();
    const int last = static_cast<int>(header.GetSampleCount()) - 1;
    _ThrowIfOutOfRange<int>(sampleId, 0, last, SampleImageLocations::MoveSampleId);
    _ThrowIfOutOfRange<int>(samplePosition, 0, last, SampleImageLocations::MoveSamplePosition);
    if (sampleId == samplePosition)
    {
        return;
    }
    MoveRecord(samples, sampleId, samplePosition);
    for (const auto& index : indices)
    {
        // Ids outside the moved span stay as they are, even ids that a damaged file holds.
        const int moved = MovedSampleId(index->GetSampleId(), sampleId, samplePosition);
        if (moved != index->GetSampleId())
        {
            index->SetSampleId(moved);
        }
    }
}

void SampleImage::CopySample(int sampleId, int samplePosition)
{
    RequireCountsMatchLists();
    const auto count = static_cast<int>(header.GetSampleCount());
    _ThrowIfOutOfRange<int>(sampleId, 0, count - 1, SampleImageLocations::CopySampleId);
    _ThrowIfOutOfRange<int>(samplePosition, 0, count, SampleImageLocations::CopySamplePosition);
    // Done before the copy is made, so a lack of room leaves the list and the ids as they were.
    RequireSampleRoom(1, samplePosition);

    const Sample& source = *samples[sampleId];
    auto copy = std::make_shared<Sample>(source);
    // Taken before the insertion, so the copy's buffer is placed behind those of the existing
    // samples. Apart from this and the name, the copy keeps the source's values, including its
    // start and end addresses.
    copy->SetBufferAddress(NextBufferAddress());
    copy->SetName(CopiedName(source.GetName()));
    samples.insert(samples.begin() + samplePosition, std::move(copy));
    // Inserting at 2 turns id 2 into 3, so existing indices follow their samples, the source
    // included if it lies there.
    ShiftSampleIds(samplePosition, 1);
    header.SetSampleCount(static_cast<std::uint32_t>(samples.size()));
}

// A SampleId holds at most 32767, so neither the list nor an id raised by the insertion may pass it.
void SampleImage::RequireSampleRoom(int added, int firstShifted) const
{
    _ThrowIfOutOfRange<int>(static_cast<int>(samples.size()) + added, 0, MaxSampleCount);
    // Stays -1 when no id is to be raised, and the id limit is then not checked. An id of 32767 at
    // or after the insertion point fails, as it would become 32768.
    int highest = -1;
    for (const auto& index : indices)
    {
        if (index->GetSampleId() >= firstShifted)
        {
            highest = std::max(highest, index->GetSampleId());
        }
    }
    if (highest >= 0)
    {
        _ThrowIfOutOfRange<int>(highest + added, -1, MaxSampleId);
    }
}

void SampleImage::ShiftSampleIds(int firstShifted, int shift)
{
    // The caller makes sure beforehand that the shifted ids fit; ids below firstShifted stay.
    for (const auto& index : indices)
    {
        if (index->GetSampleId() >= firstShifted)
        {
            index->SetSampleId(index->GetSampleId() + shift);
        }
    }
}

std::uint32_t SampleImage::NextBufferAddress() const
{
    // Buffers at 0 with size 200 and at 200 with size 100 give 300. Gaps between buffers are not
    // reused, and an empty list gives 0.
    std::uint32_t next = 0;
    for (const auto& sample : samples)
    {
        next = std::max(next, sample->GetBufferAddress() + sample->GetBufferSize());
    }
    return next;
}

} // namespace Velmora::Core::DataModels
