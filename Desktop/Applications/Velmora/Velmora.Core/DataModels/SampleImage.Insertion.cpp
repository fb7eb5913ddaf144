#include "DataModels/SampleImage.h"

#include <algorithm>
#include <cstring>

#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
bool SampleImage::CompactionMovesData(const std::vector<Sample*>& sorted) const
{
    std::uint32_t covered = 0;
    for (const Sample* sample : sorted)
    {
        if (covered < sample->GetStartAddress())
        {
            return true;
        }
        covered = std::max(covered, sample->GetEndAddress() + 1);
    }
    return !IsDataAreaClearFrom(covered);
}

std::shared_ptr<SampleImage::Sample>
SampleImage::PrepareInsertedSample(const Sample& sample, std::int64_t length, int samplePosition) const
{
    RequireCountsMatchLists();
    _ThrowIfFalse(length <= std::int64_t{DataAreaSize} - actualSampleDataSize,
                  SampleImageLocations::InsertSampleRoom);
    // A record covers at least one point, so a start above the end never matches any length.
    const std::int64_t points = std::int64_t{sample.GetEndAddress()} - sample.GetStartAddress() + 1;
    _ThrowIfFalse(points > 0 && points == length, SampleImageLocations::InsertSampleLength);
    _ThrowIfOutOfRange<int>(samplePosition, 0, static_cast<int>(header.GetSampleCount()),
                            SampleImageLocations::InsertSamplePosition);
    RequireSampleRoom(1, samplePosition);

    // The copy is moved before anything changes, so a record that cannot be moved changes nothing.
    auto inserted = std::make_shared<Sample>(sample);
    inserted->MoveTo(actualSampleDataSize);
    inserted->SetBufferAddress(NextBufferAddress());
    return inserted;
}

void SampleImage::CommitInsertedSample(std::shared_ptr<Sample> sample, std::uint32_t length,
                                       int samplePosition)
{
    samples.insert(samples.begin() + samplePosition, std::move(sample));
    actualSampleDataSize += length;
    ShiftSampleIds(samplePosition, 1);
    header.SetSampleCount(static_cast<std::uint32_t>(samples.size()));
}

// Closing one gap at a time would move the rest of the data area once per gap. Instead each live run
// (the union of the samples' ranges between two gaps) moves once, down by the total size of the gaps
// below it, and each record moves once by the same distance: the bytes and addresses are those of
// closing the gaps one by one in start-address order.
void SampleImage::OptimizeSamples()
{
    RequireSamplesInsideData();
    std::vector<Sample*> sorted;
    sorted.reserve(samples.size());
    for (const auto& sample : samples)
    {
        sorted.push_back(sample.get());
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sample* a, const Sample* b)
                     { return a->GetStartAddress() < b->GetStartAddress(); });

    // A compaction that moves nothing leaves the data and its revision (and data still in its file unread), so
    // that a save still knows the data to be what "SAMPLE.IMG" holds; only a gap makes the loop below move it.
    const bool movesData = CompactionMovesData(sorted);
    std::uint8_t* const data = movesData ? GetSampleData().data() : nullptr;
    std::uint32_t covered = 0;
    std::uint32_t removed = 0;
    std::uint32_t runStart = 0;
    std::uint32_t bufferAddress = 0;
    for (Sample* sample : sorted)
    {
        const std::uint32_t start = sample->GetStartAddress();
        const std::uint32_t end = sample->GetEndAddress();
        if (covered < start)
        {
            std::memmove(data + runStart - removed, data + runStart, covered - runStart);
            removed += start - covered;
            runStart = start;
        }
        if (removed > 0)
        {
            // Moving a loop that lies outside the sample would run below address 0; it is clamped
            // into the sample first, where moving it gap by gap would leave it as well. A loop beyond the
            // data area, which the setter refuses, is taken down to the end first.
            sample->SetLoopAddress(std::min(sample->GetLoopAddress(), end));
            sample->MoveTo(start - removed);
        }
        sample->SetBufferAddress(bufferAddress);
        covered = std::max(covered, end + 1);
        bufferAddress += sample->GetBufferSize();
    }
    if (removed > 0)
    {
        std::memmove(data + runStart - removed, data + runStart, covered - runStart);
    }
    actualSampleDataSize = covered - removed;
    if (movesData)
    {
        std::memset(data + actualSampleDataSize, 0, DataAreaSize - actualSampleDataSize);
    }
    _ThrowIfFalse(std::equal(Trailer.begin(), Trailer.end(), sampleData->end() - Trailer.size()),
                  SampleImageLocations::OptimizeSamplesTrailer);
}

void SampleImage::SeparateSampleData(int sampleId)
{
    _ThrowIfOutOfRange<int>(sampleId, 0, static_cast<int>(samples.size()) - 1);
    Sample& sample = *samples[static_cast<std::size_t>(sampleId)];
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    _ThrowIfFalse(start <= end && end < DataAreaSize);
    const std::uint32_t length = end - start + 1;
    _ThrowIfFalse(length <= DataAreaSize - actualSampleDataSize);
    std::uint8_t* const data = GetSampleData().data();
    std::memcpy(data + actualSampleDataSize, data + start, length);
    // A loop beyond the end would move past the data area; the setters keep it inside the sample.
    sample.SetLoopAddress(std::min(sample.GetLoopAddress(), end));
    sample.MoveTo(actualSampleDataSize);
    actualSampleDataSize += length;
}

} // namespace Velmora::Core::DataModels
