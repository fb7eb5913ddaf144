#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DataModels/WaveImportSettings.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/ImportPlan.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Core::ViewModels
{

class FitPlanner;
class MainWindowViewModel;

// Builds the multisample of one preset of an instrument file, for both shells: the plan's sounds go in as
// WAVE files through the sample list's commands (so each shell answers their windows as for its own WAVE
// files), then the zones over them, all as one step of Undo. Nothing changes when the preset plays nothing
// or does not fit the free sample memory.
class InstrumentImporter
{
public:
    // Inserts the files at the end of the sample list, in order, with these settings.
    using Insertion =
        std::function<void(const std::vector<stdext::tstring>& files, const DataModels::WaveImportSettings&)>;

    // Shown the fit plan before anything changes; true goes on with the import.
    using PlanReview = std::function<bool(const FitPlanner& planner)>;

    InstrumentImporter(MainWindowViewModel& viewModel, Insertion insertion, PlanReview review = {});

    struct Choice
    {
        // The preset's name, as errors name it.
        stdext::tstring presetName;
        // The velocity the plan was made for.
        int velocity = 100;
        stdext::tstring multisampleName;
        std::optional<double> samplingRate;
        // Each sound at the rate that fits the set into the free memory with the least loss, the plan
        // reviewed first; refused, naming the bytes missing, when even the lowest rates do not fit.
        bool isFitting = false;
    };

    // The bytes of sample memory that are not taken.
    static std::uint64_t GetFreeByteCount(const MainWindowViewModel& viewModel);
    // Throws a presentation exception naming the preset when nothing can be added; the sounds keep their
    // levels, so that the zones keep the balance the instrument gave them. Returns the first sample added;
    // none when the review of the fit plan declined it, or when the shell's insertion added no sample (its
    // user cancelled a window).
    std::optional<int> Import(const Tools::InstrumentImportPlan& plan, const Choice& choice) const;

private:
    // The sounds' WAVE files as the import plan counts them, at the settings' rates.
    static std::vector<Tools::ImportPlan::File> PlanFiles(const std::vector<stdext::tstring>& paths,
                                                          const DataModels::WaveImportSettings& settings,
                                                          std::vector<Tools::WaveFileInfo>& infos);
    // The settings' rates by file from the fit plan, once the review agreed; false when it declined.
    bool Fit(const std::vector<stdext::tstring>& paths, const Choice& choice,
             DataModels::WaveImportSettings& settings) const;

    MainWindowViewModel& viewModel;
    Insertion insertion;
    PlanReview review;
};

} // namespace Velmora::Core::ViewModels
