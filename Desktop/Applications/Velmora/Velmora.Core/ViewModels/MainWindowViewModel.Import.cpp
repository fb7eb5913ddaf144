/*
 * Brings multisamples and samples from another folder into the open pair. The command asks for a
 * folder, opens it as a source with a view model of its own and shows the import window, and a
 * confirmed import copies the checked rows' records as one edit step. The import view model lives
 * for one command and is taken out of the request before it is disposed, also when the import
 * fails.
 */
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"

#include <vector>

#include "DataModels/MainDataModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
void MainWindowViewModel::ImportCommandOnExecute()
{
    ConvertErrors(
        [this]
        {
            const std::optional<stdext::tstring> folder = AskForFolder(ImageFolderTitle);
            if (!folder)
            {
                return;
            }
            const auto importWindowViewModel = OpenImportSource(*folder);
            ShowImportWindowRequestConfirmation context;
            context.SetViewModel(importWindowViewModel);
            RunThenFinish(
                [&]
                {
                    showImportWindowRequest.Raise(context);
                    if (context.GetConfirmed())
                    {
                        // The step covers the import and the row updates that follow it; a window
                        // closed without confirmation opens no step.
                        const EditStepScope step(*this, L"Import from " + *folder);
                        ImportFrom(*importWindowViewModel);
                    }
                },
                [&]
                {
                    context.SetViewModel(nullptr);
                    importWindowViewModel->Dispose();
                });
        });
}

std::shared_ptr<ImportWindowViewModel> MainWindowViewModel::OpenImportSource(const stdext::tstring& folder)
{
    try
    {
        return ConvertErrors([&] { return std::make_shared<ImportWindowViewModel>(folder); });
    }
    catch (const PairErrorContext::PresentationComException& e)
    {
        throw PairErrorContext::ForOpen(folder, e);
    }
}

void MainWindowViewModel::ImportFrom(ImportWindowViewModel& importWindowViewModel)
{
    // Both check lists go by position, so an unchecked row needs its entry too: rows 0 and 2
    // checked out of three give true, false, true.
    std::vector<bool> sampleCheckList;
    for (const auto& row : importWindowViewModel.GetSamples())
    {
        sampleCheckList.push_back(row->IsSelected());
    }
    std::vector<bool> multisampleCheckList;
    for (const auto& row : importWindowViewModel.GetMultisamples())
    {
        multisampleCheckList.push_back(row->IsSelected());
    }
    // A failing import may have added records already; the rows follow them before the error goes on.
    RunThenFinish(
        [&] {
            mainDataModel->Import(importWindowViewModel.GetSampleImage(), multisampleCheckList,
                                  sampleCheckList);
        },
        [&]
        {
            // The current row count is the place behind the last row: with 10 rows, the first new
            // one becomes number 10.
            InsertMissingSampleRows(samples.GetCount());
            AppendMissingMultisampleRows();
            RaisePropertyChanged(L"ActualSampleDataSize");
            SetIsModified(true);
        });
}

} // namespace Velmora::Core::ViewModels
