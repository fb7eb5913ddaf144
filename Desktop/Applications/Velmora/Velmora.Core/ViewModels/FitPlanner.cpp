/*
 * Measures the plan files at the rates of their ladders, lets RateFit choose among them for the
 * sample memory at hand, and turns the choices into rows to show and a map of rates by path. All
 * the work happens in the constructor; afterwards the object is only read. The measured files,
 * plan entries, choices and rows are matched by position alone, so none of these lists may skip or
 * reorder a file.
 */
#include "ViewModels/FitPlanner.h"

#include <algorithm>
#include <cmath>

#include "DataModels/MainDataModel.h"
#include "Tools/RateLoss.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{

// The fit is built from the measured files, so that member must stay declared before it in the
// class.
FitPlanner::FitPlanner(MainWindowViewModel& viewModel, const std::vector<Tools::WaveFileInfo>& infos,
                       const std::vector<Tools::ImportPlan::File>& planFiles,
                       const DataModels::WaveImportSettings& settings)
    : files(MeasureRates(viewModel, infos, planFiles, settings)),
      fit(files, viewModel.GetActualSampleDataSize())
{
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const auto& entry = fit.GetPlan().GetEntries()[i];
        Row& row = rows.emplace_back(
            Row{entry.fileName, std::nullopt, 0.0, entry.byteCount, std::nullopt, entry.problem});
        if (files[i].rates.empty())
        {
            // An unmeasured file keeps its row, with its problem and byte count but no rate and
            // zero seconds.
            continue;
        }
        const std::size_t choice = fit.GetChoices()[i];
        const Tools::RateFit::Rate& rate = files[i].rates[choice];
        row.samplingRate = rate.samplingRate;
        row.seconds = static_cast<double>(rate.pointCount) / rate.samplingRate;
        if (std::isfinite(rate.lossDecibels))
        {
            row.lossDecibels = rate.lossDecibels;
        }
        // Choice 0 stays out of the map, which names only the files to be resampled.
        if (choice > 0)
        {
            plannedRates[entry.fileName] = rate.samplingRate;
        }
    }
}

std::vector<Tools::RateFit::File>
FitPlanner::MeasureRates(MainWindowViewModel& viewModel, const std::vector<Tools::WaveFileInfo>& infos,
                         const std::vector<Tools::ImportPlan::File>& planFiles,
                         const DataModels::WaveImportSettings& settings)
{
    using Tools::RateFit;
    std::vector<RateFit::File> measured;
    for (const auto& planFile : planFiles)
    {
        // The entry is added before the checks, so a file that is skipped still holds its
        // position, with no rates.
        RateFit::File& file = measured.emplace_back(RateFit::File{planFile, {}});
        const auto found =
            std::find_if(infos.begin(), infos.end(),
                         [&](const auto& info) { return info.GetPath() == planFile.fileName; });
        // Only what the sample memory can hold is measured: one or two channels, some points.
        if (found == infos.end() || found->GetChannelCount() < 1 || found->GetChannelCount() > 2 ||
            found->GetLayout().GetPointCount() == 0)
        {
            continue;
        }
        // The points are read once per file, and the loss at each rate is taken from that one
        // reading.
        const Tools::RateLoss loss(viewModel.GetMainDataModel().ReadSampleValues(planFile.fileName, settings),
                                   found->GetSamplingRate());
        for (const double rate : RateFit::GetLadder(found->GetSamplingRate()))
        {
            // The file's own rate goes to ConvertTo as no rate at all. The loss is then asked for
            // at the rate the conversion reports, while the entry keeps the ladder's rate.
            const bool isOwn = rate == found->GetSamplingRate();
            const auto conversion = found->GetLayout().ConvertTo(isOwn ? std::nullopt : std::optional(rate));
            file.rates.push_back(
                {rate, conversion.GetPointCount(), loss.GetDecibelsAt(conversion.GetSamplingRate())});
        }
    }
    return measured;
}

} // namespace Velmora::Core::ViewModels
