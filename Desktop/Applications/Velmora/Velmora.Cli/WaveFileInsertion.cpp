/*
 * Adds WAVE files to an open document by running its sample list commands, and reports what came
 * in. Insert hands the file names to the document's interaction, then runs the insert or append
 * command while a callback fills in each emphasis-filter window that opens. It returns the
 * coefficient pairs chosen on the way, keyed by file. PrintAdded runs afterwards and works from
 * counts taken before the insertion, pairing new samples with the view model's signal-to-noise
 * ratios and printing a table or JSON.
 */
#include "WaveFileInsertion.h"

#include <algorithm>
#include <cmath>

#include "CoefficientChoiceText.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Progress.h"
#include "TextTable.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/ImportChoice.h"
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

// One decimal; a stored sound equal to its values has no noise, a silent one no signal.
std::string FormatDecibels(double ratio)
{
    // NaN has to be caught here, since isinf is false for it and it would otherwise be formatted
    // as a number.
    if (std::isnan(ratio))
    {
        return "silent";
    }
    return std::isinf(ratio) ? "exact" : Output::ToFixed(ratio, 1);
}

} // namespace

WaveFileInsertion::CoefficientChoices WaveFileInsertion::Insert(Session& session, Document& document,
                                                                const std::vector<stdext::tstring>& files,
                                                                const Choice& choice)
{
    CoefficientChoices choices;
    auto& viewModel = document.GetViewModel();
    // A named local lives until Insert returns, so it spans the whole command; an unnamed
    // temporary would be destroyed before the command ran.
    const Core::ViewModels::ImportChoice importChoice(viewModel, choice.normalization, choice.settings);
    const std::optional<std::pair<double, double>>& given = choice.coefficients;
    const int position = choice.position;
    Progress progress(session.GetTerminal().GetErrors(), session.IsProgressShown());
    std::size_t fileIndex = 0;
    // The emphasis-filter window is shown once per file; its answer also draws the progress.
    auto& interaction = document.GetInteraction();
    // The names must be in place before the command below runs, as the command itself is given
    // none.
    interaction.SetFilesToOpen(files);
    interaction.WhileAnswering(
        [&](Core::ViewModels::EmphasisFilterWindowViewModel& window)
        {
            // The index stops at the last file: with three files, a fourth window would still use
            // index 2.
            const stdext::tstring& file = files[std::min(fileIndex, files.size() - 1)];
            progress.Show("adding " + std::to_string(fileIndex + 1) + " of " + std::to_string(files.size()) +
                          ": " + Output::FileNameOf(file));
            ++fileIndex;
            if (given)
            {
                window.SetCoefficient1(given->first);
                window.SetCoefficient2(given->second);
            }
            else if (choice.choosesCoefficients)
            {
                // The chooser reads the file as it is about to be stored.
                const CoefficientChoice& chosen = choices[file] = viewModel.ChooseCoefficients(file);
                // A chosen pair is converted with ToFilterCoefficient before it is set, whereas a
                // given pair goes in as it stands. The map holds one entry per name, so a file
                // listed twice keeps its later choice.
                window.SetCoefficient1(Core::ViewModels::ToFilterCoefficient(chosen.coefficient1));
                window.SetCoefficient2(Core::ViewModels::ToFilterCoefficient(chosen.coefficient2));
            }
            return true;
        },
        [&]
        {
            // Position 0 is a real target, before the first sample; negative values append.
            if (position >= 0)
            {
                // The insert command takes no position, so the selection has to be made first.
                document.SelectSample(position);
                Document::Execute(viewModel.GetInsertSampleCommand(), L"no sample can be inserted here");
            }
            else
            {
                Document::Execute(viewModel.GetAppendSampleCommand(), L"no sample can be added");
            }
        });
    return choices;
}

void WaveFileInsertion::PrintAdded(
    Session& session, Document& document, int firstSample, int sampleCountBefore, int firstMultisample,
    const std::optional<std::vector<std::optional<CoefficientChoice>>>& sampleChoices)
{
    auto& viewModel = document.GetViewModel();
    // The count before must date from before the insertion. With 10 samples then, 13 now and
    // firstSample 4, the rows are 4, 5 and 6.
    const int addedSamples = viewModel.GetSamples().GetCount() - sampleCountBefore;
    const Output output = session.GetOutput();
    Json samples = Json::array();
    Json multisamples = Json::array();
    std::vector<std::string> columns{"Added", "Number", "Name", "SNR dB"};
    if (sampleChoices)
    {
        columns.insert(columns.end(), {"Coefficients", "Gain over 0,0 dB"});
    }
    TextTable table(columns);
    const std::vector<double>& ratios = viewModel.GetInsertedSignalToNoiseRatios();
    for (int number = firstSample; number < firstSample + addedSamples; ++number)
    {
        const std::string name = Output::ToText(document.GetSample(number).GetName());
        // Ratios and choices are indexed by order of addition, so firstSample maps to entry 0.
        const auto added = static_cast<std::size_t>(number - firstSample);
        const double ratio = added < ratios.size() ? ratios[added] : std::nan("");
        // JSON has no infinity or NaN, so both exact and silent sounds give null here, while the
        // table tells them apart.
        Json row = {{"Number", number},
                    {"Name", name},
                    {"SignalToNoise", std::isfinite(ratio) ? Json(ratio) : Json()}};
        std::vector<std::string> cells{"sample", std::to_string(number), name, FormatDecibels(ratio)};
        if (sampleChoices)
        {
            // An empty inner optional marks a sample without a chosen pair; an empty outer one
            // drops both columns.
            const auto& choice = added < sampleChoices->size() ? (*sampleChoices)[added] : std::nullopt;
            row.update(CoefficientChoiceText::ToJson(choice));
            cells.push_back(CoefficientChoiceText::DescribePair(choice));
            cells.push_back(CoefficientChoiceText::DescribeGain(choice));
        }
        samples.push_back(row);
        table.AddRow(cells);
    }
    for (int number = firstMultisample; number < viewModel.GetMultisamples().GetCount(); ++number)
    {
        const std::string name = Output::ToText(document.GetMultisample(number).GetName());
        multisamples.push_back({{"Number", number}, {"Name", name}});
        std::vector<std::string> cells{"multisample", std::to_string(number), name, ""};
        // Pads the four cells to six when the coefficient columns are present.
        cells.resize(columns.size());
        table.AddRow(cells);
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
