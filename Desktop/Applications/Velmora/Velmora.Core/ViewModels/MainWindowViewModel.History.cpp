#include "ViewModels/MainWindowViewModel.h"

#include <algorithm>
#include <type_traits>

#include "DataModels/MainDataModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using History::EditHistory;
using History::StepSelection;

// The row at the number, or the last one when the list has become shorter; none for -1 or an empty list.
template <class Collection> auto RowNear(const Collection& rows, int number)
{
    using Row = std::remove_cvref_t<decltype(rows[0])>;
    if (number < 0 || rows.GetCount() == 0)
    {
        return Row();
    }
    return rows[std::min(number, rows.GetCount() - 1)];
}

} // namespace

void MainWindowViewModel::BeginStep(const stdext::tstring& description)
{
    history.BeginStep(mainDataModel->GetSampleImage(), description, GetStepSelection());
}

void MainWindowViewModel::EndStep()
{
    const bool wasOpen = history.IsStepOpen();
    try
    {
        history.EndStep(mainDataModel->GetSampleImage());
    }
    catch (...)
    {
        // The change stands without a step, so the history no longer knows where the saved pair is.
        history.ForgetSavedState();
        AnnounceHistory();
        throw;
    }
    if (wasOpen && !history.IsStepOpen())
    {
        AnnounceHistory();
    }
}

stdext::tstring MainWindowViewModel::GetUndoDescription() const
{
    return history.CanUndo() ? history.GetUndoDescription() : stdext::tstring();
}

stdext::tstring MainWindowViewModel::GetRedoDescription() const
{
    return history.CanRedo() ? history.GetRedoDescription() : stdext::tstring();
}

std::size_t MainWindowViewModel::GetHistoryMemoryLimit() const
{
    return history.GetMemoryLimit();
}

void MainWindowViewModel::SetHistoryMemoryLimit(std::size_t value)
{
    history.SetMemoryLimit(value);
    AnnounceHistory();
}

void MainWindowViewModel::UndoCommandOnExecute()
{
    ConvertErrors([this] { MoveThroughHistory(&EditHistory::Undo); });
}

void MainWindowViewModel::RedoCommandOnExecute()
{
    ConvertErrors([this] { MoveThroughHistory(&EditHistory::Redo); });
}

void MainWindowViewModel::MoveThroughHistory(StepSelection (EditHistory::*move)(DataModels::SampleImage&,
                                                                                const StepSelection&))
{
    // A command run while a step is open would tear it apart; the shells show it disabled then.
    if (history.IsStepOpen())
    {
        return;
    }
    const StepSelection current = GetStepSelection();
    StepSelection reached;
    ClearSelections();
    // The rows are views of the records that the step replaces, so they are made again, also on a failure.
    RunThenFinish(
        [&] {
            mainDataModel->RestoreState([&](DataModels::SampleImage& image)
                                        { reached = (history.*move)(image, current); });
        },
        [this]
        {
            RebuildRows();
            AnnounceHistory();
        });
    SelectStepRows(reached);
    // Set directly: an undo is no change outside the history, which would forget where the saved pair is.
    SetProperty(isModified, !history.IsAtSavedState(), L"IsModified");
}

StepSelection MainWindowViewModel::GetStepSelection() const
{
    StepSelection selection;
    if (selectedMultisample)
    {
        selection.multisample = selectedMultisample->GetNumber();
        const auto& index = selectedMultisample->GetSelectedIndex();
        selection.index = index ? index->GetNumber() : -1;
    }
    selection.sample = selectedSample ? selectedSample->GetNumber() : -1;
    return selection;
}

void MainWindowViewModel::SelectStepRows(const StepSelection& selection)
{
    const auto multisample = RowNear(multisamples, selection.multisample);
    SetSelectedMultisample(multisample);
    if (multisample)
    {
        multisample->SetSelectedIndex(RowNear(multisample->GetIndices(), selection.index));
    }
    SetSelectedSample(RowNear(samples, selection.sample));
}

void MainWindowViewModel::RebuildRows()
{
    RemoveAllRows();
    // Sample rows first, as Import does: an index row shows its sample's name from the moment its
    // multisample row appears, and no zone is left showing the empty name of a sample not yet listed.
    InsertMissingSampleRows(0);
    AppendMissingMultisampleRows();
    AnnounceHeaderFields();
}

void MainWindowViewModel::StartHistory()
{
    history.Clear();
    AnnounceHistory();
}

void MainWindowViewModel::AnnounceHistory()
{
    // The descriptions change with the can-execute state, so the commands' re-query tells of both.
    undoCommand.RaiseCanExecuteChanged();
    redoCommand.RaiseCanExecuteChanged();
}

} // namespace Velmora::Core::ViewModels
