/*
 * Changes the waveform bytes in the data model, either by overwriting a range or by giving one
 * sample its own data. Both run as an edit step, set the modified flag while it is open and finish
 * by decoding the selected sample again.
 */
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"

#include <string>

#include "DataModels/MainDataModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{

void MainWindowViewModel::ReplaceSampleData(std::uint32_t address, std::span<const std::uint8_t> bytes,
                                            const stdext::tstring& description)
{
    const EditStepScope step(*this, description);
    mainDataModel->ReplaceSampleData(address, bytes);
    SetIsModified(true);
    // The selected sample may play the bytes just replaced, so its decoded values are made anew.
    DecodeSelectedSample();
}

void MainWindowViewModel::SeparateSampleData(int sampleId)
{
    const EditStepScope step(*this, L"Give sample " + std::to_wstring(sampleId) + L" its own data");
    mainDataModel->SeparateSampleData(sampleId);
    SetIsModified(true);
    // The sample's data may now lie elsewhere, so its row is refreshed before the decoding below
    // reads addresses from the selected row.
    RefreshMovedSampleRow(sampleId);
    // Changing the data dropped the decoded values of whichever row is selected.
    DecodeSelectedSample();
    RaisePropertyChanged(L"ActualSampleDataSize");
}

// Does nothing without a selection.
void MainWindowViewModel::DecodeSelectedSample()
{
    if (selectedSample)
    {
        mainDataModel->DecodeSampleData(selectedSample->GetNumber(), selectedSample->GetActualStartAddress(),
                                        selectedSample->GetActualEndAddress());
    }
}

} // namespace Velmora::Core::ViewModels
