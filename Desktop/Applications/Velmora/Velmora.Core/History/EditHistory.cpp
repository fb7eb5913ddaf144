/*
 * Records edits as steps and moves the image back and forth through them. BeginStep makes sure
 * there is a reference to compare with, and EndStep turns the differences into an EditStep, brings
 * the reference up to date and stores the step for undo. Undo and Redo pass one step between two
 * deques, exchanging its content with the image on the way. Step ids double as positions in the
 * history, which is how the saved state is recognised after any number of moves.
 */
#include "History/EditHistory.h"

#include <algorithm>
#include <span>
#include <utility>


namespace Velmora::Core::History
{
namespace
{

using DataModels::SampleImage;

// No position is ever this; a forgotten saved state names it.
constexpr std::uint64_t NoPosition = ~std::uint64_t{0};

} // namespace

EditHistory::EditHistory() = default;

EditHistory::~EditHistory() = default;

void EditHistory::SetMemoryLimit(std::size_t value)
{
    memoryLimit = value;
    TrimToLimit();
    // Without reference records EndStep keeps nothing, so a limit of 0 also ends the recording of
    // a step that is open now.
    if (memoryLimit == 0)
    {
        referenceRecords.reset();
        dataCopy.reset();
        dataCopyRevision = NoRevision;
    }
}

void EditHistory::BeginStep(const SampleImage& image, const stdext::tstring& description,
                            const StepSelection& selection)
{
    if (depth > 0)
    {
        if (openDescription.empty())
        {
            openDescription = description;
        }
        ++depth;
        return;
    }
    if (memoryLimit > 0)
    {
        TakeReference(image);
    }
    openDescription = description;
    openSelection = selection;
    // Set last, so that a reference that could not be taken leaves no step open.
    depth = 1;
}

void EditHistory::TakeReference(const SampleImage& image)
{
    // A reference left by the previous step's end is kept, so record changes made between the
    // steps are still found.
    if (!referenceRecords)
    {
        referenceRecords = image.GetRecordState();
    }
    if (!IsDataCopyCurrent(image))
    {
        if (!dataCopy)
        {
            dataCopy = std::make_unique_for_overwrite<std::uint8_t[]>(SampleImage::SampleDataSize);
        }
        const auto& data = image.GetSampleData();
        std::copy(data.begin(), data.end(), dataCopy.get());
        dataCopyRevision = image.GetSampleDataRevision();
    }
}

bool EditHistory::IsDataCopyCurrent(const SampleImage& image) const
{
    return dataCopy && dataCopyRevision == image.GetSampleDataRevision();
}

bool EditHistory::EndStep(const SampleImage& image)
{
    // An EndStep without a BeginStep stops at the first test and leaves depth at 0; an inner one
    // only lowers the depth.
    if (depth == 0 || --depth > 0)
    {
        return false;
    }
    const bool isKept = referenceRecords && KeepChanges(image);
    // Must follow KeepChanges, since the saved position is the one the new step has just created.
    if (std::exchange(isSavedAtStepEnd, false))
    {
        savedPosition = GetPosition();
    }
    return isKept;
}

bool EditHistory::KeepChanges(const SampleImage& image)
{
    try
    {
        SampleImage::RecordState records = image.GetRecordState();
        std::vector<EditStep::DataRange> data = TakeDataChanges(image);
        if (records == *referenceRecords && data.empty())
        {
            return false;
        }
        // The reference moves on to the new records, and the old ones become the side that undo
        // puts back.
        SampleImage::RecordState before = std::exchange(*referenceRecords, std::move(records));
        Keep(EditStep(nextId++, std::move(openDescription), std::move(before), *referenceRecords,
                      std::move(data), openSelection));
        return true;
    }
    catch (...)
    {
        // Without a sure reference the next step takes a new one; the steps kept still apply.
        referenceRecords.reset();
        // TakeDataChanges may already have altered the copy, so it is marked as out of date and
        // the next BeginStep fills it again.
        dataCopyRevision = NoRevision;
        throw;
    }
}

std::vector<EditStep::DataRange> EditHistory::TakeDataChanges(const SampleImage& image)
{
    std::vector<EditStep::DataRange> changes;
    if (IsDataCopyCurrent(image))
    {
        return changes;
    }
    const auto& data = image.GetSampleData();
    changes = EditStep::FindChanges({dataCopy.get(), SampleImage::SampleDataSize}, data);
    // The ranges hold the old bytes for the step; the copy takes the new ones from the image, and
    // only where something changed.
    for (const EditStep::DataRange& range : changes)
    {
        std::copy_n(data.begin() + range.address, range.bytes.size(), dataCopy.get() + range.address);
    }
    dataCopyRevision = image.GetSampleDataRevision();
    return changes;
}

void EditHistory::Keep(EditStep step)
{
    // The redo steps start from a state that the new edit has replaced, so they no longer apply.
    // Their sizes are taken off before they go.
    for (const EditStep& dropped : redoSteps)
    {
        memoryUsed -= dropped.GetMemorySize();
    }
    redoSteps.clear();
    memoryUsed += step.GetMemorySize();
    undoSteps.push_back(std::move(step));
    // May drop the step just added, if it alone exceeds the limit.
    TrimToLimit();
}

void EditHistory::TrimToLimit()
{
    // Redo steps go first, beginning with the one farthest from the current state, so that the
    // remaining ones still follow on from it.
    while (memoryUsed > memoryLimit && !redoSteps.empty())
    {
        memoryUsed -= redoSteps.front().GetMemorySize();
        redoSteps.pop_front();
    }
    while (memoryUsed > memoryLimit && !undoSteps.empty())
    {
        memoryUsed -= undoSteps.front().GetMemorySize();
        // With a limit of 100 and steps 1, 2 and 3 of 50, 40 and 30 bytes, 120 are in use: step 1
        // goes, 70 remain, and the floor becomes 1, the position reached by undoing 2 and 3.
        floorPosition = undoSteps.front().GetId();
        undoSteps.pop_front();
    }
}

stdext::tstring EditHistory::GetUndoDescription() const
{
    return undoSteps.empty() ? stdext::tstring() : undoSteps.back().GetDescription();
}

stdext::tstring EditHistory::GetRedoDescription() const
{
    return redoSteps.empty() ? stdext::tstring() : redoSteps.back().GetDescription();
}

StepSelection EditHistory::Undo(SampleImage& image, const StepSelection& current)
{
    return Move(undoSteps, redoSteps, image, current);
}

StepSelection EditHistory::Redo(SampleImage& image, const StepSelection& current)
{
    return Move(redoSteps, undoSteps, image, current);
}

StepSelection EditHistory::Move(std::deque<EditStep>& from, std::deque<EditStep>& to, SampleImage& image,
                                const StepSelection& current)
{
    if (IsStepOpen() || from.empty())
    {
        return current;
    }
    // The data copy follows the exchanged stretches; one that was already behind the image stays behind.
    const bool wasCopyCurrent = IsDataCopyCurrent(image);
    EditStep& step = from.back();
    // Exchange can change the step's size, as the two sides may hold records of different lengths,
    // so the step is counted out before and in again after.
    memoryUsed -= step.GetMemorySize();
    StepSelection reached;
    try
    {
        reached = step.Exchange(image, dataCopy.get(), current);
    }
    catch (...)
    {
        memoryUsed += step.GetMemorySize();
        throw;
    }
    memoryUsed += step.GetMemorySize();
    // step refers to the element at the back of from, so it must be moved out before pop_back
    // destroys it.
    to.push_back(std::move(step));
    from.pop_back();
    // Taken again at the next step, from the records now in place.
    referenceRecords.reset();
    dataCopyRevision = wasCopyCurrent ? image.GetSampleDataRevision() : NoRevision;
    return reached;
}

void EditHistory::Clear()
{
    undoSteps.clear();
    redoSteps.clear();
    memoryUsed = 0;
    referenceRecords.reset();
    dataCopy.reset();
    dataCopyRevision = NoRevision;
    // A fresh number, so that the new start matches no step's id, earlier or later.
    floorPosition = nextId++;
    savedPosition = floorPosition;
    isSavedAtStepEnd = false;
}

void EditHistory::MarkSaved()
{
    if (IsStepOpen())
    {
        isSavedAtStepEnd = true;
        return;
    }
    savedPosition = GetPosition();
}

void EditHistory::ForgetSavedState()
{
    savedPosition = NoPosition;
    isSavedAtStepEnd = false;
}

std::uint64_t EditHistory::GetPosition() const
{
    // With steps 1 and 2 and a save at 2, an undo gives position 1, which is unsaved, and a redo
    // gives 2, which is saved again.
    return undoSteps.empty() ? floorPosition : undoSteps.back().GetId();
}

} // namespace Velmora::Core::History
