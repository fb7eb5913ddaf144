/*
 * Adds, removes, reorders and duplicates multisamples while keeping the header's count in step
 * with the list. A multisample names its indices as a run in one shared index list, by start and
 * count. New runs therefore begin at the end of that list, and a copy is made by appending an
 * empty run and then filling it index by index. Positions and field limits are checked before the
 * lists are changed.
 */
#include "DataModels/SampleImage.h"

#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// CopyMultisample replaces this count with that of its source.
constexpr int NewOffsetCount = 8;

} // namespace

void SampleImage::InsertMultisample(int multisamplePosition)
{
    RequireCountsMatchLists();
    const auto count = static_cast<int>(header.GetMultisampleCount());
    // A position equal to count is allowed and puts the new multisample after the last one.
    _ThrowIfOutOfRange<int>(multisamplePosition, 0, count, SampleImageLocations::InsertMultisamplePosition);
    RequireAppendableRuns({0});

    // With 4 multisamples the new one is named "New Multisample 5", whatever its position. The
    // number follows the count, so after a removal a name can occur twice.
    const stdext::tstring name = L"New Multisample " + stdext::to_tstring(count + 1);
    multisamples.insert(multisamples.begin() + multisamplePosition,
                        std::make_shared<Multisample>(static_cast<std::uint16_t>(header.GetIndexCount()), 0,
                                                      NewOffsetCount, name));
    header.StoreMultisampleCount(multisamples.size());
}

void SampleImage::RemoveMultisample(int multisampleId)
{
    RequireCountsMatchLists();
    _ThrowIfOutOfRange<int>(multisampleId, 0, static_cast<int>(header.GetMultisampleCount()) - 1,
                            SampleImageLocations::RemoveMultisampleId);
    RequireRunInsideIndices(multisampleId);

    // The loop ends because RemoveIndex shortens the run, which is emptied from its last index
    // back. The multisample must stay in the list until then, as RemoveIndex is told its position.
    while (multisamples[multisampleId]->GetIndexCount() > 0)
    {
        RemoveIndex(multisampleId, multisamples[multisampleId]->GetIndexCount() - 1);
    }
    multisamples.erase(multisamples.begin() + multisampleId);
    header.StoreMultisampleCount(multisamples.size());
}

void SampleImage::MoveMultisample(int multisampleId, int multisamplePosition)
{
    RequireCountsMatchLists();
    // A move adds no slot, so the highest target is the last position, not the count. Runs are
    // found by start index, so the index list needs no change.
    const int last = static_cast<int>(header.GetMultisampleCount()) - 1;
    _ThrowIfOutOfRange<int>(multisampleId, 0, last, SampleImageLocations::MoveMultisampleId);
    _ThrowIfOutOfRange<int>(multisamplePosition, 0, last, SampleImageLocations::MoveMultisamplePosition);
    MoveRecord(multisamples, multisampleId, multisamplePosition);
}

void SampleImage::CopyMultisample(int multisampleId, int multisamplePosition)
{
    RequireCountsMatchLists();
    const auto count = static_cast<int>(header.GetMultisampleCount());
    _ThrowIfOutOfRange<int>(multisampleId, 0, count - 1, SampleImageLocations::CopyMultisampleId);
    _ThrowIfOutOfRange<int>(multisamplePosition, 0, count, SampleImageLocations::CopyMultisamplePosition);
    RequireRunInsideIndices(multisampleId);
    // Held, because the insertion may move the source record within the list.
    const std::shared_ptr<const Multisample> source = multisamples[multisampleId];
    // InsertMultisample checks room for an empty run alone; checking the full length here makes a
    // copy that cannot fit fail before the list changes.
    RequireAppendableRuns({source->GetIndexCount()});

    InsertMultisample(multisamplePosition);
    // The new run lies behind the source run, so filling it does not shift the records still to be
    // read.
    CopyIndices(multisamplePosition, indices, source->GetStartIndex(), source->GetIndexCount());
    Multisample& copy = *multisamples[multisamplePosition];
    copy.StoreOffsetCount(source->GetOffsetCount());
    copy.SetName(CopiedName(source->GetName()));
}

void SampleImage::CopyIndices(int multisampleId, const IndexList& sourceIndices, int sourceStart, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The source list may be the one being extended, as in CopyMultisample, so both records
        // are looked up by position after the insertion. The assignment copies the record's
        // contents, not the pointer.
        InsertIndex(multisampleId, i);
        *indices[multisamples[multisampleId]->GetStartIndex() + i] = *sourceIndices[sourceStart + i];
    }
}

stdext::tstring SampleImage::CopiedName(const stdext::tstring& sourceName)
{
    // A name shorter than the kept length stays whole before the suffix.
    return sourceName.substr(0, CopyNameKeptLength) + stdext::tstring(CopyNameSuffix);
}

// New runs begin after every index record, and the insertions that fill them push along every run
// that begins there, so each new run start and the final index count must fit their fields.
void SampleImage::RequireAppendableRuns(const std::vector<int>& runLengths) const
{
    _ThrowIfOutOfRange<int>(static_cast<int>(multisamples.size() + runLengths.size()), 0,
                            MaxMultisampleCount);
    // With 100 index records and a new run of 5, the start 100 and the total 105 are checked. If
    // an empty run already begins at 100, filling the new one pushes its start to 105, which must
    // then fit as a start too.
    int indexCount = static_cast<int>(indices.size());
    bool runAtEnd = std::any_of(multisamples.begin(), multisamples.end(),
                                [indexCount](const auto& multisample)
                                { return multisample->GetStartIndex() >= indexCount; });
    for (const int length : runLengths)
    {
        _ThrowIfOutOfRange<int>(indexCount, 0, MaxStartIndex);
        // A new run of length 0 stays at the end and is pushed along by the runs filled after it.
        runAtEnd = runAtEnd || length == 0;
        indexCount += length;
        _ThrowIfOutOfRange<int>(indexCount, 0, MaxIndexCount);
    }
    if (runAtEnd)
    {
        _ThrowIfOutOfRange<int>(indexCount, 0, MaxStartIndex);
    }
}

} // namespace Velmora::Core::DataModels
