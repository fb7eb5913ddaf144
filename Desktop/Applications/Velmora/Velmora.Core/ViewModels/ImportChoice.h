#pragma once

#include "DataModels/NormalizationMode.h"
#include "DataModels/WaveImportSettings.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{

// The normalisation and shaping chosen for one insertion: afterwards the next insertion works as the
// window says again.
class ImportChoice
{
public:
    ImportChoice(MainWindowViewModel& viewModel, DataModels::NormalizationMode mode,
                 const DataModels::WaveImportSettings& settings)
        : viewModel(viewModel), previousMode(viewModel.GetNormalizationMode()),
          previousSettings(viewModel.GetWaveImportSettings())
    {
        viewModel.SetNormalizationMode(mode);
        viewModel.SetWaveImportSettings(settings);
    }
    ImportChoice(const ImportChoice&) = delete;
    ImportChoice& operator=(const ImportChoice&) = delete;
    // The settings only forward values to the data model, which reports nothing.
    ~ImportChoice()
    {
        viewModel.SetNormalizationMode(previousMode);
        viewModel.SetWaveImportSettings(previousSettings);
    }

private:
    MainWindowViewModel& viewModel;
    DataModels::NormalizationMode previousMode;
    DataModels::WaveImportSettings previousSettings;
};

} // namespace Velmora::Core::ViewModels
