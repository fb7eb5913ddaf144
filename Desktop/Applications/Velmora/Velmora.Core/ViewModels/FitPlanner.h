#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "DataModels/WaveImportSettings.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/ImportPlan.h"
#include "Tools/RateFit.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// The rates that a set of WAVE files goes in at so that it fits the free sample memory, for both shells:
// each file's points are read as the settings shape them, its ladder of rates is measured (the points and
// the loss at each), and RateFit chooses among them. The shells show the plan, then add the files with
// GetPlannedRates as the settings' rates by file.
class FitPlanner
{
public:
    // One file of the plan as the shells show it.
    struct Row
    {
        stdext::tstring fileName;
        // None for a file that cannot be added.
        std::optional<double> samplingRate;
        double seconds = 0.0;
        std::uint64_t byteCount = 0;
        // None when resampling removes nothing.
        std::optional<double> lossDecibels;
        stdext::tstring problem;
    };

    // The plan files hold every file (those that cannot be read with their problem); the infos those that
    // can be read, made with the same settings.
    FitPlanner(MainWindowViewModel& viewModel, const std::vector<Tools::WaveFileInfo>& infos,
               const std::vector<Tools::ImportPlan::File>& planFiles,
               const DataModels::WaveImportSettings& settings);

    const Tools::RateFit& GetFit() const { return fit; }
    const Tools::ImportPlan& GetPlan() const { return fit.GetPlan(); }
    // In the order of the plan files.
    const std::vector<Row>& GetRows() const { return rows; }
    // The rate of each file that the plan resamples, by path.
    const std::map<stdext::tstring, double>& GetPlannedRates() const { return plannedRates; }

private:
    static std::vector<Tools::RateFit::File>
    MeasureRates(MainWindowViewModel& viewModel, const std::vector<Tools::WaveFileInfo>& infos,
                 const std::vector<Tools::ImportPlan::File>& planFiles,
                 const DataModels::WaveImportSettings& settings);

    std::vector<Tools::RateFit::File> files;
    Tools::RateFit fit;
    std::vector<Row> rows;
    std::map<stdext::tstring, double> plannedRates;
};

} // namespace Velmora::Core::ViewModels
