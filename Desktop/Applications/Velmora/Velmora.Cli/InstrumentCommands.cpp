/*
 * Builds a multisample from one preset of an instrument file, or lists the presets with the memory
 * each would take. Both paths describe an entry of the file and make an import plan from it at the
 * chosen velocity. Listing only measures the plans against the free sample memory. Importing hands
 * the plan to an importer with two callbacks, one that inserts the wave files and one that shows
 * the fitted rates and decides whether to go on. The changes are committed only when the importer
 * returns a first sample.
 */
#include "InstrumentCommands.h"

#include <algorithm>
#include <numeric>

#include "CommandError.h"
#include "FitPlanText.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PropertyValue.h"
#include "TextTable.h"
#include "Tools/InstrumentImportPlan.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/InstrumentImporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "WaveFileInsertion.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::Tools::InstrumentFile;
using Core::Tools::InstrumentImportPlan;
using Core::ViewModels::InstrumentImporter;

// Gives the BANK:PROGRAM form that --preset accepts, or an empty text for an entry that has no
// such pair.
std::string DescribeEntry(const InstrumentFile::Entry& entry)
{
    return entry.bankAndProgram ? std::to_string(entry.bankAndProgram->first) + ":" +
                                      std::to_string(entry.bankAndProgram->second)
                                : "";
}

// Joins the layers with single spaces, so layers 1 to 63 and 64 to 127 read "1-63 64-127"; a plan
// with no layers gives an empty text.
std::string DescribeLayers(const InstrumentImportPlan& plan)
{
    std::string text;
    for (const auto& [low, high] : plan.GetVelocityLayers())
    {
        text += (text.empty() ? "" : " ") + std::to_string(low) + "-" + std::to_string(high);
    }
    return text;
}

} // namespace

InstrumentCommands::InstrumentCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* command =
        registrar.Add("import-instrument",
                      "Build a multisample from a preset of a SoundFont 2 file (.sf2) or from an SFZ "
                      "instrument (.sfz): one zone per region that plays at the velocity, NAME-L and NAME-R "
                      "for stereo samples; --list lists the presets",
                      [this] { return ImportInstrument(); });
    registrar.AddFolder(command, folder);
    command->add_option("FILE", fileName, "The SoundFont 2 (.sf2) or SFZ (.sfz) file")->required();
    // The option is kept in a variable because --preset and --fit name it below as one they cannot
    // be combined with.
    auto* list = command->add_flag("--list", isListing,
                                   "List the presets with their keys, velocity layers, zones and the sample "
                                   "memory each takes");
    command
        ->add_option(
            "--preset", preset,
            "The preset to import, as BANK:PROGRAM (0:0) or by its name (in any case); an SFZ file's one "
            "instrument needs none")
        ->excludes(list);
    command->add_option("--name", multisampleName, "Name the multisample NAME instead of after the preset");
    command->add_option("--velocity", velocity, "Import the regions that play at velocity V (1 to 127; 100)")
        ->option_text("V")
        ->check(CLI::Range(1, 127));
    // --rate may go with --list, which then gives the sizes at that rate, but not with --fit,
    // which picks the rates itself.
    auto* rate =
        command
            ->add_option("--rate", samplingRate,
                         "Resample the sounds to R whole hertz (8000 to 96000), as add-wav --rate does")
            ->option_text("R")
            ->check(CLI::Range(8000, 96000));
    auto* fit = command
                    ->add_flag("--fit", isFitting,
                               "Choose each sound's rate, from its own down to 16000 Hz, so that the preset "
                               "fits the free sample memory with the least loss, as add-wav --fit does; "
                               "print the plan, then import")
                    ->excludes(rate)
                    ->excludes(list);
    // Needing --fit also rules out --list and --rate here, since --fit excludes both.
    command
        ->add_flag("--dry-run", isDryRun,
                   "With --fit: print the plan and change nothing; exit status 1 "
                   "when the preset would not fit")
        ->needs(fit);
    registrar.AddOutput(command, outputFolder);
    registrar.AddJson(command);
}

ExitStatus InstrumentCommands::ImportInstrument()
{
    // The file is read before any pair is opened, so the number of its entries can decide whether
    // a preset must be named.
    const InstrumentFile file(Session::ToPath(fileName));
    // An SFZ file holds one instrument, which needs no choosing.
    if (!isListing && preset.empty() && file.GetEntries().size() != 1)
    {
        // A SoundFont with a single preset passes without --preset as well, since only the count
        // is tested; a file with no entries ends here unless it is being listed.
        throw CommandError::Usage(L"import-instrument needs --list or --preset BANK:PROGRAM|NAME");
    }
    return isListing ? List(file) : Import(file);
}

ExitStatus InstrumentCommands::List(const InstrumentFile& file) const
{
    Document& document = session.Open(folder);
    const std::uint64_t freeBytes = InstrumentImporter::GetFreeByteCount(document.GetViewModel());
    // The same rate that an import would be given, so the sizes listed are those for the resampled
    // sounds.
    const std::optional<double> rate = samplingRate ? std::optional<double>(*samplingRate) : std::nullopt;
    const Output output = session.GetOutput();
    TextTable table({"Preset", "Name", "Keys", "Velocity layers", "Zones", "Stereo", "Bytes", "Fits"});
    Json presets = Json::array();
    // By bank and program, as a sampler's preset list shows them.
    std::vector<std::size_t> order(file.GetEntries().size());
    // Indexes are sorted rather than the entries themselves, because Describe below needs each
    // entry's position in the file.
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Pairs compare by bank first, so 0:5 comes before 1:0, and an entry without a pair comes
    // before those that have one. Being stable, the sort keeps entries that compare equal in file
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     { return file.GetEntries()[a].bankAndProgram < file.GetEntries()[b].bankAndProgram; });
    for (const std::size_t i : order)
    {
        const auto& entry = file.GetEntries()[i];
        const InstrumentImportPlan plan(file.Describe(i), velocity);
        const auto keys = plan.GetKeyRange();
        const std::uint64_t bytes = plan.GetByteCount(rate);
        const std::string keyText =
            keys ? PropertyValue::FormatKey(keys->first) + " to " + PropertyValue::FormatKey(keys->second)
                 : "none";
        // Each preset is measured against the free memory on its own. With 1000 bytes free,
        // presets of 600 and 500 bytes both say yes though they would not fit together.
        table.AddRow({DescribeEntry(entry), Output::ToText(entry.name), keyText, DescribeLayers(plan),
                      std::to_string(plan.GetZones().size()), plan.IsStereo() ? "yes" : "no",
                      std::to_string(bytes), bytes <= freeBytes ? "yes" : "no"});
        Json layers = Json::array();
        for (const auto& [low, high] : plan.GetVelocityLayers())
        {
            // Each layer becomes an array of two numbers, the low velocity and then the high one.
            layers.push_back({low, high});
        }
        // What the table shows as an empty or "none" cell, a missing bank, program or key range,
        // is null here.
        presets.push_back({{"Bank", entry.bankAndProgram ? Json(entry.bankAndProgram->first) : Json()},
                           {"Program", entry.bankAndProgram ? Json(entry.bankAndProgram->second) : Json()},
                           {"Name", Output::ToText(entry.name)},
                           {"LowKey", keys ? Json(keys->first) : Json()},
                           {"HighKey", keys ? Json(keys->second) : Json()},
                           {"VelocityLayers", layers},
                           {"ZoneCount", plan.GetZones().size()},
                           {"Stereo", plan.IsStereo()},
                           {"ByteCount", bytes}});
    }
    if (output.IsJson())
    {
        output.PrintJson({{"Presets", presets}, {"FreeSampleDataSize", freeBytes}});
    }
    else
    {
        output.PrintTable(table);
        output.PrintLine("bytes at velocity " + std::to_string(velocity) + ", of " +
                         std::to_string(freeBytes) + " free");
    }
    return ExitStatus::Success;
}

// Warnings go to the terminal's error stream, so they never mix with the table or the JSON
// document.
void InstrumentCommands::PrintWarnings(const std::vector<stdext::tstring>& warnings) const
{
    for (const auto& warning : warnings)
    {
        session.GetTerminal().GetErrors() << "velmora: warning: " << stdext::to_utf8(warning) << '\n';
    }
}

ExitStatus InstrumentCommands::Import(const InstrumentFile& file)
{
    // Index 0 stands for the only entry: ImportInstrument has already refused an empty preset for
    // a file with any other number of entries.
    const std::size_t entry = preset.empty() ? 0 : file.Find(stdext::from_utf8(preset));
    const auto description = file.Describe(entry);
    const InstrumentImportPlan plan(description, velocity);
    PrintWarnings(plan.GetWarnings());
    Document& document = session.Open(folder);
    // Taken before the import adds anything, so that the report can tell the new multisamples from
    // the old ones.
    const int firstMultisample = document.GetViewModel().GetMultisamples().GetCount();
    // Stays true unless the plan callback below finds that the preset does not fit. Both callbacks
    // refer to locals of this method, so the importer must not outlive it.
    bool fits = true;
    const InstrumentImporter importer(
        document.GetViewModel(),
        [&](const std::vector<stdext::tstring>& files, const Core::DataModels::WaveImportSettings& settings)
        {
            // The sounds go in with normalisation off and with the settings that the importer
            // hands over.
            WaveFileInsertion::Insert(session, document, files,
                                      {Core::DataModels::NormalizationMode::Off, settings, std::nullopt, -1});
        },
        [&](const Core::ViewModels::FitPlanner& planner)
        {
            // Without --dry-run, JSON output is the list of what was added.
            if (isDryRun || !session.GetOutput().IsJson())
            {
                FitPlanText::Print(session.GetOutput(), planner);
            }
            // The verdict is kept for the exit status below. The value returned depends on
            // --dry-run alone, so a plan that does not fit is not turned down here.
            fits = planner.GetPlan().Fits();
            return !isDryRun;
        });
    // The multisample takes the preset's own name unless --name gave another, and an absent --rate
    // is passed on as no rate.
    const std::optional<int> firstSample = importer.Import(
        plan, {description.name, velocity,
               multisampleName.empty() ? description.name : stdext::from_utf8(multisampleName),
               samplingRate ? std::optional<double>(*samplingRate) : std::nullopt, isFitting});
    // No first sample means that nothing was imported, so there is nothing to commit or report. A
    // dry run whose plan fits ends in success, and one whose plan does not fit ends in failure,
    // which lets a script test the exit status.
    if (!firstSample)
    {
        return fits ? ExitStatus::Success : ExitStatus::Failure;
    }
    // Committing comes before the report, so the list of added rows is printed only after the
    // commit has returned.
    session.Commit(outputFolder);
    WaveFileInsertion::PrintAdded(session, document, *firstSample, *firstSample, firstMultisample);
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
