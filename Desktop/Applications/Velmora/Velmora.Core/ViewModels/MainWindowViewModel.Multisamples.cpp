/*
 * Edits the list of multisamples: append, insert, copy, move and remove. An edit changes the data
 * model first and then repeats the change in the row collection, so that row n keeps standing for
 * record n. The commands that act on the selected row share one helper, which converts errors,
 * opens the edit step and sets the modified flag; appending needs no selection and does the same
 * on its own.
 */
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"

#include <algorithm>

#include "DataModels/MainDataModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/StepDescription.h"

namespace Velmora::Core::ViewModels
{

std::shared_ptr<MultisampleViewModel> MainWindowViewModel::CreateMultisampleRow(int multisampleId)
{
    return CreateRow<MultisampleViewModel>(mainDataModel->GetMultisamples(), multisampleId);
}

bool MainWindowViewModel::IsMultisampleSelected() const
{
    return selectedMultisample != nullptr;
}

bool MainWindowViewModel::UpMultisampleCommandOnCanExecute() const
{
    return CanMoveRow(selectedMultisample, multisamples, -1);
}

bool MainWindowViewModel::DownMultisampleCommandOnCanExecute() const
{
    return CanMoveRow(selectedMultisample, multisamples, 1);
}

// Runs work with the number of the selected row inside one edit step. The modified flag is set
// while the step is still open, because SetIsModified makes the history forget its saved state
// when no step is open. If work throws, the flag is not touched.
template <class Work>
void MainWindowViewModel::ForSelectedMultisample(std::wstring_view verb, std::wstring_view direction, Work work)
{
    ConvertErrors(
        [this, verb, direction, &work]
        {
            // The shell may run a command it shows as disabled; without a selection there is nothing to do.
            if (selectedMultisample)
            {
                // The verb "Move" and the direction " up" give "Move", the row's kind and "up"; an
                // empty direction ends the name after the kind.
                const EditStepScope step(*this, stdext::tstring(verb) + L" " +
                                                    StepDescription::Kind(*selectedMultisample) +
                                                    stdext::tstring(direction));
                work(selectedMultisample->GetNumber());
                SetIsModified(true);
            }
        });
}

void MainWindowViewModel::AppendMultisampleCommandOnExecute()
{
    ConvertErrors(
        [this]
        {
            const EditStepScope step(*this, L"Add multisample");
            // The count before the insertion is the number of the new record: with rows 0 to 2 it
            // becomes 3.
            const int position = multisamples.GetCount();
            mainDataModel->InsertMultisample(position);
            multisamples.Add(CreateMultisampleRow(position));
            SetIsModified(true);
        });
}

void MainWindowViewModel::InsertMultisampleCommandOnExecute()
{
    ForSelectedMultisample(
        L"Insert multisample before", {},
        [this](int number)
        {
            // The record must exist before its row is created from it. The new one takes the
            // selected row's number and pushes that row down by one.
            mainDataModel->InsertMultisample(number);
            multisamples.Insert(number, CreateMultisampleRow(number));
        });
}

void MainWindowViewModel::CopyMultisampleCommandOnExecute()
{
    ForSelectedMultisample(
        L"Copy", {},
        [this](int number)
        {
            // The copy lands directly behind its source: copying 2 creates 3.
            mainDataModel->CopyMultisample(number, number + 1);
            multisamples.Insert(number + 1, CreateMultisampleRow(number + 1));
        });
}

void MainWindowViewModel::UpMultisampleCommandOnExecute()
{
    ForSelectedMultisample(L"Move", L" up", [this](int number) { MoveMultisampleRow(number, number - 1); });
}

void MainWindowViewModel::DownMultisampleCommandOnExecute()
{
    ForSelectedMultisample(L"Move", L" down", [this](int number) { MoveMultisampleRow(number, number + 1); });
}

void MainWindowViewModel::MoveMultisampleRow(int number, int position)
{
    mainDataModel->MoveMultisample(number, position);
    multisamples.Move(number, position);
}

void MainWindowViewModel::RemoveMultisampleCommandOnExecute()
{
    ForSelectedMultisample(
        L"Remove", {},
        [this](int number)
        {
            // The selection is dropped before its row disappears. The number was passed by value
            // and stays usable afterwards.
            SetSelectedMultisample(nullptr);
            mainDataModel->RemoveMultisample(number);
            multisamples.RemoveAt(number);
            if (multisamples.GetCount() > 0)
            {
                // Selects the row that moved into the gap, or the last one: removing 4 from rows 0
                // to 4 leaves four rows, and min(4, 3) selects 3.
                SetSelectedMultisample(multisamples[std::min(number, multisamples.GetCount() - 1)]);
            }
        });
}

} // namespace Velmora::Core::ViewModels
