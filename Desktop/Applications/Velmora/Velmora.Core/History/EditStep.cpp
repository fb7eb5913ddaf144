/*
 * Holds one side of an edit and exchanges it with the image's side. The constructor picks the form
 * of the records: changed stretches when the list counts agree, the whole state otherwise.
 * Exchange then swaps records, sample data and selection in turn, after which the step holds what
 * the image has just left, ready for the opposite move.
 */
#include "History/EditStep.h"

#include <algorithm>
#include <utility>

#include "History/ChangedRanges.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::History
{

namespace
{

using DataModels::SampleImage;

bool HaveSameLists(const SampleImage::RecordState& first, const SampleImage::RecordState& second)
{
    return first.multisampleCount == second.multisampleCount && first.indexCount == second.indexCount &&
           first.sampleCount == second.sampleCount;
}

// Exchanges the stretches' bytes with those of the area at their addresses.
void SwapInto(std::vector<EditStep::DataRange>& ranges, std::uint8_t* area)
{
    for (EditStep::DataRange& range : ranges)
    {
        std::swap_ranges(range.bytes.begin(), range.bytes.end(), area + range.address);
    }
}

} // namespace

EditStep::EditStep(std::uint64_t id, stdext::tstring description, SampleImage::RecordState before,
                   const SampleImage::RecordState& after, std::vector<DataRange> data, StepSelection selection)
    : id(id), description(std::move(description)), data(std::move(data)), selection(selection)
{
    if (HaveSameLists(before, after))
    {
        // Only the byte array is reduced to stretches; the counts and the actual data size stay in
        // records, where ExchangeRecords needs them.
        recordChanges = FindChanges(before.metaImageBytes, after.metaImageBytes);
        // Moved over, so that its memory goes too.
        before.metaImageBytes = std::vector<std::uint8_t>();
    }
    records = std::move(before);
}

std::vector<EditStep::DataRange> EditStep::FindChanges(std::span<const std::uint8_t> before,
                                                       std::span<const std::uint8_t> after)
{
    std::vector<DataRange> changes;
    for (const ChangedRanges::Range& range : ChangedRanges::Find(before, after))
    {
        // Whole ranges are copied from before, including the equal bytes in their blocks, so they
        // can be swapped back as they are.
        changes.push_back(
            {range.begin, std::vector<std::uint8_t>(before.begin() + range.begin, before.begin() + range.end)});
    }
    return changes;
}

std::size_t EditStep::GetMemorySize() const
{
    // Counts capacity rather than size, since that is the memory actually held.
    std::size_t size = sizeof(EditStep) + description.capacity() * sizeof(wchar_t) +
                       records.metaImageBytes.capacity() +
                       (data.capacity() + recordChanges.capacity()) * sizeof(DataRange);
    for (const std::vector<DataRange>* ranges : {&data, &recordChanges})
    {
        for (const DataRange& range : *ranges)
        {
            size += range.bytes.capacity();
        }
    }
    return size;
}

StepSelection EditStep::Exchange(DataModels::SampleImage& image, std::uint8_t* dataCopy,
                                 const StepSelection& current)
{
    // The records first: only they can fail (memory), and then nothing has changed yet.
    ExchangeRecords(image);
    if (!data.empty())
    {
        std::uint8_t* const area = image.GetSampleData().data();
        SwapInto(data, area);
        // After the swap the ranges hold the bytes the image gave up, so the copy must be filled
        // from the image. If an edit turned a byte from 1 to 2, undo leaves 1 in the image and the
        // copy, and 2 in the step.
        for (const DataRange& range : data)
        {
            if (dataCopy)
            {
                std::copy_n(area + range.address, range.bytes.size(), dataCopy + range.address);
            }
        }
    }
    return std::exchange(selection, current);
}

void EditStep::ExchangeRecords(SampleImage& image)
{
    SampleImage::RecordState left = image.GetRecordState();
    // Empty bytes mark the form that holds stretches only.
    if (records.metaImageBytes.empty())
    {
        // Only stretches: the other side is the records in place with the stretches swapped in, which needs
        // the lists as long as the step left them.
        _ThrowIfFalse(HaveSameLists(left, records));
        SwapInto(recordChanges, left.metaImageBytes.data());
        // This size lies outside the byte array, so no stretch covers it and it is swapped by
        // itself.
        std::swap(left.actualSampleDataSize, records.actualSampleDataSize);
        try
        {
            image.SetRecordState(left);
        }
        catch (...)
        {
            // Swapping a second time undoes the first swap, so the step again holds the side it
            // had before the call.
            SwapInto(recordChanges, left.metaImageBytes.data());
            std::swap(left.actualSampleDataSize, records.actualSampleDataSize);
            throw;
        }
        return;
    }
    // The step's own records are replaced only once the image has accepted them; if that throws,
    // the step is unchanged.
    image.SetRecordState(records);
    records = std::move(left);
}

} // namespace Velmora::Core::History
