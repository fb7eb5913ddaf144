#include "InstrumentCommands.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "CommandError.h"
#include "DataModels/ImageFormat.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PropertyValue.h"
#include "TextTable.h"
#include "Tools/ImportPlan.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/InstrumentSoundFiles.h"
#include "Tools/MultisampleBuilder.h"
#include "Tools/WaveFileInfo.h"
#include "ViewModels/MainWindowViewModel.h"
#include "WaveFileInsertion.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::Tools::InstrumentFile;
using Core::Tools::InstrumentImportPlan;

constexpr std::uint64_t SampleMemorySize = Core::DataModels::ImageFormat::DataAreaSize;

// The sounds go through WAVE files in a folder of their own, removed with everything in it at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-instrument-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for the sounds");
        }
        path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    stdext::tstring GetPath() const { return stdext::from_utf8(path.string()); }

private:
    std::filesystem::path path;
};

std::string DescribeEntry(const InstrumentFile::Entry& entry)
{
    return entry.bankAndProgram ? std::to_string(entry.bankAndProgram->first) + ":" +
                                      std::to_string(entry.bankAndProgram->second)
                                : "";
}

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
    command
        ->add_option("--rate", samplingRate,
                     "Resample the sounds to R whole hertz (8000 to 96000), as add-wav --rate does")
        ->option_text("R")
        ->check(CLI::Range(8000, 96000));
    registrar.AddOutput(command, outputFolder);
    registrar.AddJson(command);
}

ExitStatus InstrumentCommands::ImportInstrument()
{
    const InstrumentFile file(Session::ToPath(fileName));
    // An SFZ file holds one instrument, which needs no choosing.
    if (!isListing && preset.empty() && file.GetEntries().size() != 1)
    {
        throw CommandError::Usage(L"import-instrument needs --list or --preset BANK:PROGRAM|NAME");
    }
    return isListing ? List(file) : Import(file);
}

ExitStatus InstrumentCommands::List(const InstrumentFile& file) const
{
    Document& document = session.Open(folder);
    const std::uint64_t freeBytes =
        SampleMemorySize -
        std::min<std::uint64_t>(document.GetViewModel().GetActualSampleDataSize(), SampleMemorySize);
    const std::optional<double> rate = samplingRate ? std::optional<double>(*samplingRate) : std::nullopt;
    const Output output = session.GetOutput();
    TextTable table({"Preset", "Name", "Keys", "Velocity layers", "Zones", "Stereo", "Bytes", "Fits"});
    Json presets = Json::array();
    // By bank and program, as a sampler's preset list shows them.
    std::vector<std::size_t> order(file.GetEntries().size());
    std::iota(order.begin(), order.end(), std::size_t{0});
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
        table.AddRow({DescribeEntry(entry), Output::ToText(entry.name), keyText, DescribeLayers(plan),
                      std::to_string(plan.GetZones().size()), plan.IsStereo() ? "yes" : "no",
                      std::to_string(bytes), bytes <= freeBytes ? "yes" : "no"});
        Json layers = Json::array();
        for (const auto& [low, high] : plan.GetVelocityLayers())
        {
            layers.push_back({low, high});
        }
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

void InstrumentCommands::PrintWarnings(const std::vector<stdext::tstring>& warnings) const
{
    for (const auto& warning : warnings)
    {
        session.GetTerminal().GetErrors() << "velmora: warning: " << stdext::to_utf8(warning) << '\n';
    }
}

ExitStatus InstrumentCommands::Import(const InstrumentFile& file)
{
    const std::size_t entry = preset.empty() ? 0 : file.Find(stdext::from_utf8(preset));
    const auto description = file.Describe(entry);
    const InstrumentImportPlan plan(description, velocity);
    PrintWarnings(plan.GetWarnings());
    if (plan.GetZones().empty())
    {
        throw CommandError::Failure(L"no region of \"" + description.name + L"\" plays at velocity " +
                                    std::to_wstring(velocity) + L": nothing was added");
    }
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    Core::DataModels::WaveImportSettings settings;
    settings.loop = Core::DataModels::LoopChoice::FileOrOneShot;
    settings.samplingRate = samplingRate ? std::optional<double>(*samplingRate) : std::nullopt;
    const ScratchFolder scratch;
    const std::vector<stdext::tstring> paths =
        Core::Tools::InstrumentSoundFiles::Write(plan.GetSounds(), scratch.GetPath());
    std::vector<Core::Tools::WaveFileInfo> infos;
    std::vector<Core::Tools::ImportPlan::File> planFiles;
    for (const auto& path : paths)
    {
        planFiles.push_back(infos.emplace_back(path, settings).GetImportPlanFile());
    }
    const Core::Tools::ImportPlan memory(planFiles, viewModel.GetActualSampleDataSize());
    if (!memory.Fits())
    {
        throw CommandError::Failure(L"\"" + description.name + L"\" takes " +
                                    std::to_wstring(memory.GetTotalByteCount()) +
                                    L" bytes of sample memory, but only " +
                                    std::to_wstring(memory.GetFreeByteCount()) + L" are free");
    }
    const int firstSample = viewModel.GetSamples().GetCount();
    const int firstMultisample = viewModel.GetMultisamples().GetCount();
    // The sounds keep their levels, so that the zones keep the balance the instrument gave them.
    WaveFileInsertion::Insert(session, document, paths,
                              {Core::DataModels::NormalizationMode::Off, settings, std::nullopt, -1});
    const stdext::tstring name =
        multisampleName.empty() ? description.name : stdext::from_utf8(multisampleName);
    Core::Tools::MultisampleBuilder::Build(viewModel, infos, plan.GetKeyMap(), firstSample, name);
    session.Commit(outputFolder);
    WaveFileInsertion::PrintAdded(session, document, firstSample, firstSample, firstMultisample);
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
