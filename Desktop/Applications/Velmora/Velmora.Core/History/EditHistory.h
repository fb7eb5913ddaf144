#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "DataModels/SampleImage.h"
#include "History/EditStep.h"
#include "History/StepSelection.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::History
{

// The in-memory undo and redo of one document's edits. Every change of the image between BeginStep and the
// matching EndStep becomes one step; steps opened inside an open step join it. A step is found by comparing
// the image with a reference kept from the last step's end: the records, and a copy of the sample data
// that is compared only when the image says its data may have changed (SampleImage::GetSampleDataRevision).
// Whatever changed outside a step is therefore taken into the next one rather than lost to undo.
//
// The steps together stay within the memory limit; the oldest go first, and a step larger than the limit on
// its own empties the history (the edit stands, it just cannot be undone). The reference copy of the data
// (16 MiB) comes on top, made at the first step; a limit of 0 records nothing and makes no copy.
//
// Thread: the user-interface thread only.
class EditHistory
{
public:
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{256} << 20;

    EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;
    ~EditHistory();

    std::size_t GetMemoryLimit() const { return memoryLimit; }
    // Drops the oldest steps (then the farthest redo steps) that no longer fit.
    void SetMemoryLimit(std::size_t value);
    // What the steps hold, without the reference.
    std::size_t GetMemoryUsed() const { return memoryUsed; }

    bool IsStepOpen() const { return depth > 0; }
    // The outermost step's description stands; an empty one takes that of the first step opened inside it.
    // The selection is the one undo puts back.
    void BeginStep(const DataModels::SampleImage& image, const stdext::tstring& description,
                   const StepSelection& selection);
    // Closing the outermost step keeps it when the image changed. Returns whether a step was kept.
    bool EndStep(const DataModels::SampleImage& image);

    bool CanUndo() const { return !IsStepOpen() && !undoSteps.empty(); }
    bool CanRedo() const { return !IsStepOpen() && !redoSteps.empty(); }
    // Empty when there is nothing to undo or redo.
    stdext::tstring GetUndoDescription() const;
    stdext::tstring GetRedoDescription() const;
    // Takes the image one step back or forth and returns the selection to show; current is the selection
    // that the opposite move will put back.
    StepSelection Undo(DataModels::SampleImage& image, const StepSelection& current);
    StepSelection Redo(DataModels::SampleImage& image, const StepSelection& current);

    // Forgets every step and the reference, for another document, which counts as saved.
    void Clear();
    // The image as it is now is the saved pair (at the end of the open step, if one is open).
    void MarkSaved();
    // A change that no step holds: no position of the history is the saved pair any more.
    void ForgetSavedState();
    bool IsAtSavedState() const { return savedPosition == GetPosition(); }

private:
    static constexpr std::uint64_t NoRevision = ~std::uint64_t{0};

    std::uint64_t GetPosition() const;
    bool IsDataCopyCurrent(const DataModels::SampleImage& image) const;
    void TakeReference(const DataModels::SampleImage& image);
    // Keeps what changed since the reference as a step; false when nothing did.
    bool KeepChanges(const DataModels::SampleImage& image);
    std::vector<EditStep::DataRange> TakeDataChanges(const DataModels::SampleImage& image);
    void Keep(EditStep step);
    void TrimToLimit();
    StepSelection Move(std::deque<EditStep>& from, std::deque<EditStep>& to, DataModels::SampleImage& image,
                       const StepSelection& current);

    std::size_t memoryLimit = DefaultMemoryLimit;
    std::size_t memoryUsed = 0;
    // The last step at the back of each.
    std::deque<EditStep> undoSteps;
    std::deque<EditStep> redoSteps;
    std::uint64_t nextId = 1;
    // The position when no step is left to undo: the start, or the last step that was dropped.
    std::uint64_t floorPosition = 0;
    std::uint64_t savedPosition = 0;
    bool isSavedAtStepEnd = false;

    int depth = 0;
    stdext::tstring openDescription;
    StepSelection openSelection;
    std::optional<DataModels::SampleImage::RecordState> referenceRecords;
    std::unique_ptr<std::uint8_t[]> dataCopy;
    std::uint64_t dataCopyRevision = NoRevision;
};

} // namespace Velmora::Core::History
