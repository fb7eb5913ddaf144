/*
 * Edits the list of samples: copy, move and remove, along with the rows that mirror the records.
 * The record is changed first and the row after it, so that both keep the same number. Removal
 * first looks for multisamples that use the sample and can lead the user to one of them instead.
 * The import of WAVE files relies on InsertMissingSampleRows to bring the rows level with the
 * records.
 */
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/ResultCodes.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/StepDescription.h"

namespace Velmora::Core::ViewModels
{
namespace
{

constexpr std::wstring_view SampleInUseMessage = L"This sample is assigned to some multisamples.";

} // namespace

std::shared_ptr<SampleViewModel> MainWindowViewModel::CreateSampleRow(int sampleId)
{
    return CreateRow<SampleViewModel>(mainDataModel->GetSamples(), sampleId);
}

bool MainWindowViewModel::IsSampleSelected() const
{
    return selectedSample != nullptr;
}

bool MainWindowViewModel::UpSampleCommandOnCanExecute() const
{
    return CanMoveRow(selectedSample, samples, -1);
}

bool MainWindowViewModel::DownSampleCommandOnCanExecute() const
{
    return CanMoveRow(selectedSample, samples, 1);
}

// Opens no edit step and sets no flag, unlike the helper for multisamples, because commands that
// merely show or export a sample use it too. Work that edits must open its own step.
void MainWindowViewModel::ForSelectedSample(const std::function<void(int)>& work)
{
    ConvertErrors(
        [this, &work]
        {
            // The shell may run a command it shows as disabled; without a selection there is nothing to do.
            if (selectedSample)
            {
                work(selectedSample->GetNumber());
            }
        });
}

void MainWindowViewModel::CopySampleCommandOnExecute()
{
    ForSelectedSample(
        [this](int number)
        {
            // The name is taken from the source row before the insertion shifts the numbers.
            const EditStepScope step(*this, L"Copy " + StepDescription::Kind(*samples[number]));
            mainDataModel->CopySample(number, number + 1);
            samples.Insert(number + 1, CreateSampleRow(number + 1));
            MarkSamplesChanged();
        });
}

void MainWindowViewModel::UpSampleCommandOnExecute()
{
    ForSelectedSample([this](int number) { MoveSampleRow(number, number - 1); });
}

void MainWindowViewModel::DownSampleCommandOnExecute()
{
    ForSelectedSample([this](int number) { MoveSampleRow(number, number + 1); });
}

// The step's direction follows from the numbers: 3 to 2 is "up", 3 to 4 is "down". The caller must
// pass a position inside the list.
void MainWindowViewModel::MoveSampleRow(int number, int position)
{
    const EditStepScope step(*this, L"Move " + StepDescription::Kind(*samples[number]) +
                                        (position < number ? L" up" : L" down"));
    mainDataModel->MoveSample(number, position);
    samples.Move(number, position);
    MarkSamplesChanged();
}

// Must run while the caller's step is open, or SetIsModified makes the history forget its saved
// state.
void MainWindowViewModel::MarkSamplesChanged()
{
    SetIsModified(true);
    RaisePropertyChanged(L"ActualSampleDataSize");
}

void MainWindowViewModel::RemoveSampleCommandOnExecute()
{
    ForSelectedSample(
        [this](int number)
        {
            // Asked before the step is opened, so a removal that ends here leaves no step behind.
            if (ShowSampleInUse(number))
            {
                return;
            }
            const EditStepScope step(*this, L"Remove " + StepDescription::Kind(*samples[number]));
            // Cleared before the row goes, so that the selection does not refer to a removed row.
            SetSelectedSample(nullptr);
            RemoveSampleRecord(number);
            samples.RemoveAt(number);
            OptimizeSamples();
            if (samples.GetCount() > 0)
            {
                // Selects the row that took the removed one's number, or the new last row:
                // removing 7 from rows 0 to 7 selects 6.
                SetSelectedSample(samples[std::min(number, samples.GetCount() - 1)]);
            }
        });
}

// Returns true when the user confirmed the list of uses, which ends the removal. It returns false
// for an unused sample, but also when the request was not confirmed, for instance because nobody
// listens; the removal then goes on, and RemoveSampleRecord reports the failure.
bool MainWindowViewModel::ShowSampleInUse(int sampleId)
{
    std::vector<ShowSampleInUseRequestConfirmation::Use> uses = PairErrorContext::FindUses(*this, sampleId);
    if (uses.empty())
    {
        return false;
    }
    ShowSampleInUseRequestConfirmation context(
        PairErrorContext::ForSampleRemoval(*this, sampleId,
                                           {std::wstring(SampleInUseMessage), Orbilex::Core::E_FAIL}),
        std::move(uses));
    showSampleInUseRequest.Raise(context);
    if (!context.GetConfirmed())
    {
        return false;
    }
    // Confirming without a chosen use closes the matter and leaves the selection as it was.
    if (const std::optional<std::size_t> chosen = context.GetSelectedUse())
    {
        const ShowSampleInUseRequestConfirmation::Use& use = context.GetUses().at(*chosen);
        const std::shared_ptr<MultisampleViewModel> multisample = multisamples[use.multisampleNumber];
        SetSelectedMultisample(multisample);
        // The row's selection, which the main window's follows, as a click in the zone list sets it.
        multisample->SetSelectedIndex(multisample->GetIndices()[use.zoneNumber]);
    }
    return true;
}

// A ComException keeps its result code and gains the context of the sample; anything else is
// replaced by the plain message. The caller removes the row afterwards, so a throw here leaves the
// row in place.
void MainWindowViewModel::RemoveSampleRecord(int sampleId)
{
    // The image refuses a sample that an index still plays; that is what the user is told, whatever failed.
    try
    {
        mainDataModel->RemoveSample(sampleId);
    }
    catch (const Orbilex::Core::ComException& e)
    {
        throw PairErrorContext::ForSampleRemoval(*this, sampleId,
                                                 {std::wstring(SampleInUseMessage), e.GetResultCode()});
    }
    catch (...)
    {
        throw Tarvenel::ComponentModel::PresentationException(std::wstring(SampleInUseMessage));
    }
}

// Creates rows for records that have none yet. The new records must lie in one block from
// firstPosition on: with 10 records, 8 rows and a first position of 3, rows 3 and 4 are created.
// Without missing records the list stays as it is.
void MainWindowViewModel::InsertMissingSampleRows(int firstPosition)
{
    const auto missing = static_cast<int>(mainDataModel->GetSamples().size()) - samples.GetCount();
    std::vector<std::shared_ptr<SampleViewModel>> rows;
    for (int position = firstPosition; position < firstPosition + missing; ++position)
    {
        rows.push_back(CreateSampleRow(position));
    }
    // One insertion, so that a view takes the rows in at once.
    samples.InsertRange(firstPosition, std::move(rows));
}

} // namespace Velmora::Core::ViewModels
