#pragma once

#include "DataModels/NormalizationMode.h"
#include "DataModels/WaveImportSettings.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Cli
{

// The normalisation and shaping chosen for one command: in the shell the next add-wav works as the shell
// does again.
class ImportChoice
{
public:
    ImportChoice(Core::ViewModels::MainWindowViewModel& viewModel, Core::DataModels::NormalizationMode mode,
                 const Core::DataModels::WaveImportSettings& settings)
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
    Core::ViewModels::MainWindowViewModel& viewModel;
    Core::DataModels::NormalizationMode previousMode;
    Core::DataModels::WaveImportSettings previousSettings;
};

} // namespace Velmora::Cli
