#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DataModels/WaveImportSettings.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentImportPlan.h"

namespace Velmora::Core::ViewModels
{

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

    InstrumentImporter(MainWindowViewModel& viewModel, Insertion insertion);

    struct Choice
    {
        // The preset's name, as errors name it.
        stdext::tstring presetName;
        // The velocity the plan was made for.
        int velocity = 100;
        stdext::tstring multisampleName;
        std::optional<double> samplingRate;
    };

    // The bytes of sample memory that are not taken.
    static std::uint64_t GetFreeByteCount(const MainWindowViewModel& viewModel);
    // Throws a presentation exception naming the preset when nothing can be added; the sounds keep their
    // levels, so that the zones keep the balance the instrument gave them. Returns the first sample added.
    int Import(const Tools::InstrumentImportPlan& plan, const Choice& choice) const;

private:
    MainWindowViewModel& viewModel;
    Insertion insertion;
};

} // namespace Velmora::Core::ViewModels
