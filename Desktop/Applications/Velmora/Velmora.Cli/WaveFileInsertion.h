#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "DataModels/NormalizationMode.h"
#include "DataModels/WaveImportSettings.h"
#include "Document.h"
#include "Orbilex/Core/tstring.h"
#include "Session.h"
#include "Tools/CoefficientChooser.h"

namespace Velmora::Cli
{

// Adds WAVE files through the sample list's commands, as add-wav does, and lists what they added; the
// commands that add samples from files share it.
class WaveFileInsertion
{
public:
    struct Choice
    {
        Core::DataModels::NormalizationMode normalization;
        Core::DataModels::WaveImportSettings settings;
        // The emphasis filter for every file; none keeps the window's.
        std::optional<std::pair<double, double>> coefficients;
        // Insert before this sample; -1 appends.
        int position = -1;
        // Without coefficients given: each file's own pair, chosen by measuring its sound.
        bool choosesCoefficients = false;
    };
    using CoefficientChoice = Core::Tools::CoefficientChooser::Choice;
    // The pairs chosen, by file.
    using CoefficientChoices = std::map<stdext::tstring, CoefficientChoice>;

    WaveFileInsertion() = delete;

    // The normalisation and settings hold for these files only; the progress is drawn per file.
    static CoefficientChoices Insert(Session& session, Document& document,
                                     const std::vector<stdext::tstring>& files, const Choice& choice);
    // The samples from firstSample on that the insertion added, with their signal-to-noise ratios, and the
    // multisamples from firstMultisample on; with the chosen pair of each added sample when given.
    static void PrintAdded(
        Session& session, Document& document, int firstSample, int sampleCountBefore, int firstMultisample,
        const std::optional<std::vector<std::optional<CoefficientChoice>>>& sampleChoices = std::nullopt);
};

} // namespace Velmora::Cli
