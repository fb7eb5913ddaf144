/*
 * Edits the index records of one multisample. All multisamples share a single list, in which each
 * owns a run given by a start and a count. Inserting or removing a record therefore also changes
 * the run's count, the starts of the runs behind it and the header's count, and these must end up
 * in agreement, or GetEditableRun refuses the next edit. Moving a record stays inside the run and
 * needs none of this.
 */
#include "DataModels/SampleImage.h"

#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr int MaxRunLength = 255;
constexpr int DefaultBank = 2;

} // namespace

void SampleImage::InsertIndex(int multisampleId, int indexPosition)
{
    const Multisample& multisample = GetEditableRun(multisampleId, SampleImageLocations::InsertIndexId);
    const int count = multisample.GetIndexCount();
    _ThrowIfOutOfRange<int>(indexPosition, 0, count, SampleImageLocations::InsertIndexPosition);
    const int start = multisample.GetStartIndex();
    const int position = start + indexPosition;
    // The limits are all tested before the list changes, so a refusal leaves the image as it was.
    RequireIndexInsertable(multisampleId, position);

    // The new zone's key is one above the highest top key before it: after 40 and 60 it is 61, and
    // at the front of the run it is 0.
    int key = 0;
    for (int i = start; i < position; ++i)
    {
        key = std::max(key, indices[i]->GetTopKey() + 1);
    }
    // The key goes into its byte unchecked: after a zone whose top key is 127 it is 128.
    indices.insert(indices.begin() + position,
                   std::make_shared<Index>(-1, DefaultBank, key, key, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    multisamples[multisampleId]->StoreIndexCount(count + 1);
    ShiftRunStarts(multisampleId, position, 1);
    header.StoreIndexCount(indices.size());
}

void SampleImage::RemoveIndex(int multisampleId, int indexId)
{
    const Multisample& multisample = GetEditableRun(multisampleId, SampleImageLocations::RemoveIndexId);
    const int count = multisample.GetIndexCount();
    // For an empty run the range is 0 to -1, which no id satisfies.
    _ThrowIfOutOfRange<int>(indexId, 0, count - 1, SampleImageLocations::RemoveIndexIndex);

    const int position = multisample.GetStartIndex() + indexId;
    indices.erase(indices.begin() + position);
    multisamples[multisampleId]->StoreIndexCount(count - 1);
    // Removing record 1 of a run that starts at 4 erases position 5, so a run that started at 7
    // now starts at 6.
    ShiftRunStarts(multisampleId, position + 1, -1);
    header.StoreIndexCount(indices.size());
}

void SampleImage::MoveIndex(int multisampleId, int indexId, int indexPosition)
{
    const Multisample& multisample = GetEditableRun(multisampleId, SampleImageLocations::MoveIndexId);
    const int last = multisample.GetIndexCount() - 1;
    _ThrowIfOutOfRange<int>(indexId, 0, last, SampleImageLocations::MoveIndexIndex);
    // A move adds no place, so the last position is count - 1, where InsertIndex also allows
    // count.
    _ThrowIfOutOfRange<int>(indexPosition, 0, last, SampleImageLocations::MoveIndexPosition);
    MoveRecord(indices, multisample.GetStartIndex() + indexId, multisample.GetStartIndex() + indexPosition);
}

void SampleImage::CheckIndices(int multisampleId) const
{
    const Multisample& multisample = GetEditableRun(multisampleId, SampleImageLocations::CheckIndicesId);
    // Starting at -1 lets the first zone have top key 0. Keys must rise strictly: 40, 60, 60
    // throws at the third.
    int previousKey = -1;
    for (int i = 0; i < multisample.GetIndexCount(); ++i)
    {
        const int topKey = indices[multisample.GetStartIndex() + i]->GetTopKey();
        _ThrowIfFalse(topKey > previousKey, SampleImageLocations::CheckIndicesOrder);
        previousKey = topKey;
    }
}

const SampleImage::Multisample& SampleImage::GetEditableRun(int multisampleId,
                                                            Orbilex::Core::SourceLocation idLocation) const
{
    // The order matters: once the counts match the lists, an id below the header's count is also
    // valid for the list, and only then may the run be looked up.
    RequireCountsMatchLists();
    _ThrowIfOutOfRange<int>(multisampleId, 0, static_cast<int>(header.GetMultisampleCount()) - 1, idLocation);
    RequireRunInsideIndices(multisampleId);
    return *multisamples[multisampleId];
}

void SampleImage::RequireIndexInsertable(int multisampleId, int position) const
{
    _ThrowIfOutOfRange<int>(multisamples[multisampleId]->GetIndexCount() + 1, 0, MaxRunLength);
    _ThrowIfOutOfRange<int>(static_cast<int>(indices.size()) + 1, 0, MaxIndexCount);
    for (std::size_t k = 0; k < multisamples.size(); ++k)
    {
        const int start = multisamples[k]->GetStartIndex();
        // This must select the same runs as ShiftRunStarts does for an insertion, so that every
        // start about to grow by one is known to fit.
        if (static_cast<int>(k) != multisampleId && start >= position)
        {
            _ThrowIfOutOfRange<int>(start + 1, 0, MaxStartIndex);
        }
    }
}

void SampleImage::ShiftRunStarts(int multisampleId, int firstShifted, int shift)
{
    for (std::size_t k = 0; k < multisamples.size(); ++k)
    {
        Multisample& multisample = *multisamples[k];
        // The edited run keeps its start even when a record is inserted at its front. A run that
        // begins right where the edited one ends does move, so a record appended there belongs to
        // the edited run alone.
        if (static_cast<int>(k) != multisampleId && multisample.GetStartIndex() >= firstShifted)
        {
            multisample.StoreStartIndex(multisample.GetStartIndex() + shift);
        }
    }
}

} // namespace Velmora::Core::DataModels
