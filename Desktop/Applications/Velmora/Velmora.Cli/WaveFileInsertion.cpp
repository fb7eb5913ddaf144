#include "WaveFileInsertion.h"

#include <algorithm>
#include <cmath>

#include "Orbilex/Core/TextHelpers.h"
#include "Progress.h"
#include "TextTable.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::DataModels::NormalizationMode;
using Core::DataModels::WaveImportSettings;

std::string FileNameOf(const stdext::tstring& path)
{
    return stdext::to_utf8(stdext::extract_file_name(path));
}

// The normalisation and shaping chosen for one command: in the shell the next add-wav works as the shell
// does again.
class ImportChoice
{
public:
    ImportChoice(Core::ViewModels::MainWindowViewModel& viewModel, NormalizationMode mode,
                 const WaveImportSettings& settings)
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
    NormalizationMode previousMode;
    WaveImportSettings previousSettings;
};

// One decimal; a stored sound equal to its values has no noise, a silent one no signal.
std::string FormatDecibels(double ratio)
{
    if (std::isnan(ratio))
    {
        return "silent";
    }
    return std::isinf(ratio) ? "exact" : Output::ToFixed(ratio, 1);
}

} // namespace

void WaveFileInsertion::Insert(Session& session, Document& document,
                               const std::vector<stdext::tstring>& files, const Choice& choice)
{
    auto& viewModel = document.GetViewModel();
    const ImportChoice importChoice(viewModel, choice.normalization, choice.settings);
    const std::optional<std::pair<double, double>>& chosen = choice.coefficients;
    const int position = choice.position;
    Progress progress(session.GetTerminal().GetErrors(), session.IsProgressShown());
    std::size_t fileIndex = 0;
    // The emphasis-filter window is shown once per file; its answer also draws the progress.
    auto& interaction = document.GetInteraction();
    interaction.SetFilesToOpen(files);
    interaction.WhileAnswering(
        [&](Core::ViewModels::EmphasisFilterWindowViewModel& window)
        {
            progress.Show("adding " + std::to_string(fileIndex + 1) + " of " + std::to_string(files.size()) +
                          ": " + FileNameOf(files[std::min(fileIndex, files.size() - 1)]));
            ++fileIndex;
            if (chosen)
            {
                window.SetCoefficient1(chosen->first);
                window.SetCoefficient2(chosen->second);
            }
            return true;
        },
        [&]
        {
            if (position >= 0)
            {
                document.SelectSample(position);
                Document::Execute(viewModel.GetInsertSampleCommand(), L"no sample can be inserted here");
            }
            else
            {
                Document::Execute(viewModel.GetAppendSampleCommand(), L"no sample can be added");
            }
        });
}

void WaveFileInsertion::PrintAdded(Session& session, Document& document, int firstSample,
                                   int sampleCountBefore, int firstMultisample)
{
    auto& viewModel = document.GetViewModel();
    const int addedSamples = viewModel.GetSamples().GetCount() - sampleCountBefore;
    const Output output = session.GetOutput();
    Json samples = Json::array();
    Json multisamples = Json::array();
    TextTable table({"Added", "Number", "Name", "SNR dB"});
    const std::vector<double>& ratios = viewModel.GetInsertedSignalToNoiseRatios();
    for (int number = firstSample; number < firstSample + addedSamples; ++number)
    {
        const std::string name = Output::ToText(document.GetSample(number).GetName());
        const auto added = static_cast<std::size_t>(number - firstSample);
        const double ratio = added < ratios.size() ? ratios[added] : std::nan("");
        samples.push_back({{"Number", number},
                           {"Name", name},
                           {"SignalToNoise", std::isfinite(ratio) ? Json(ratio) : Json()}});
        table.AddRow({"sample", std::to_string(number), name, FormatDecibels(ratio)});
    }
    for (int number = firstMultisample; number < viewModel.GetMultisamples().GetCount(); ++number)
    {
        const std::string name = Output::ToText(document.GetMultisample(number).GetName());
        multisamples.push_back({{"Number", number}, {"Name", name}});
        table.AddRow({"multisample", std::to_string(number), name, ""});
    }
    if (output.IsJson())
    {
        output.PrintJson({{"Samples", samples}, {"Multisamples", multisamples}});
    }
    else
    {
        output.PrintTable(table);
    }
}

} // namespace Velmora::Cli
