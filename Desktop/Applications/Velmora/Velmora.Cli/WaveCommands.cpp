#include "WaveCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "CoefficientCheck.h"
#include "CommandError.h"
#include "ErrorReport.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Progress.h"
#include "PropertyValue.h"
#include "RowProperties.h"
#include "Tools/MultisampleBuilder.h"
#include "Tools/WaveFormatExplanation.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "WaveFileList.h"
#include "WaveLayoutText.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::Tools::MultisampleBuilder;

std::string FileNameOf(const stdext::tstring& path)
{
    return stdext::to_utf8(stdext::extract_file_name(path));
}

using Core::DataModels::LoopChoice;
using Core::DataModels::NormalizationMode;
using Core::DataModels::WaveImportSettings;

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

std::wstring JoinRefusals(const Core::Tools::KeyMap& keyMap)
{
    std::wstring text = L"no multisample was built: ";
    for (std::size_t i = 0; i < keyMap.GetRefusals().size(); ++i)
    {
        text += (i == 0 ? L"" : L"; ") + keyMap.GetRefusals()[i].message;
    }
    return text;
}

// The emphasis-filter window would limit a value outside its range without a word.
double ParseCoefficient(const std::string& text)
{
    const double value = PropertyValue::ParseReal("--coefficients", text);
    if (value < -2.0 || value > 2.0)
    {
        throw CommandError::Usage(L"--coefficients: " + stdext::from_utf8(text) + L" lies outside -2 to 2");
    }
    return value;
}

// What the plan shows of each file's key and layout: the files that could be read, by path.
class PlanKeys
{
public:
    explicit PlanKeys(const std::vector<Core::Tools::WaveFileInfo>& infos) : infos(infos) {}

    const Core::Tools::WaveFileInfo* Find(const stdext::tstring& path) const
    {
        const auto found = std::find_if(infos.begin(), infos.end(),
                                        [&](const auto& info) { return info.GetPath() == path; });
        return found != infos.end() ? &*found : nullptr;
    }
    bool HasInstrument() const
    {
        return std::any_of(infos.begin(), infos.end(),
                           [](const auto& info)
                           { return info.GetLayout().GetSampler().GetInstrument().has_value(); });
    }

    bool CanBeRead(const stdext::tstring& path) const { return Find(path) != nullptr; }
    std::optional<int> GetKey(const stdext::tstring& path) const
    {
        const auto* info = Find(path);
        return info != nullptr ? info->GetOriginalKey() : std::nullopt;
    }
    std::string GetSource(const stdext::tstring& path) const
    {
        using KeySource = Core::Tools::WaveFileInfo::KeySource;
        const auto* info = Find(path);
        if (info == nullptr)
        {
            return "";
        }
        switch (info->GetKeySource())
        {
        case KeySource::FileName:
            return "file name";
        case KeySource::SamplerChunk:
            return "smpl chunk";
        case KeySource::InstrumentChunk:
            return "inst chunk";
        case KeySource::None:
            break;
        }
        return "none";
    }

private:
    const std::vector<Core::Tools::WaveFileInfo>& infos;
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

WaveCommands::WaveCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* addWav = registrar.Add("add-wav",
                                     "Add samples from WAVE files (a folder adds its .wav files in name "
                                     "order); stereo files make two samples, "
                                     "NAME-L and NAME-R",
                                     [this] { return AddWav(); });
    registrar.AddFolder(addWav, folder);
    addWav->add_option("FILES", paths, "WAVE files or folders")->required();
    addWav->add_option("--at", position, "Insert before sample N instead of appending")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    addWav->add_option("--coefficients", coefficients,
                       "Emphasis-filter coefficients C1,C2 for every file (real numbers from -2 to 2)");
    addWav
        ->add_option("--normalize", normalization,
                     "How the files are scaled: linked (the default: one gain for both sides of a stereo "
                     "file, its louder side's peak at full scale, so the balance stays), separate (each "
                     "side to its own peak) or off (the files' levels)")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, NormalizationMode>{{"linked", NormalizationMode::Linked},
                                                     {"separate", NormalizationMode::Separate},
                                                     {"off", NormalizationMode::Off}}));
    addWav->add_flag("--no-normalize", isNormalizationOff, "Keep the files' levels (--normalize off)");
    addWav
        ->add_option("--loop", loopChoice,
                     "Where the samples loop: auto (the default: the loop of the file's smpl chunk, else "
                     "the last tenth), smpl (the file's loop, else a one-shot) or none (every file a "
                     "one-shot). A file's loop also ends its sample: what follows it is left out")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, LoopChoice>{{"auto", LoopChoice::FileOrDefault},
                                                                      {"smpl", LoopChoice::FileOrOneShot},
                                                                      {"none", LoopChoice::OneShot}}));
    addWav
        ->add_option("--trim", trimDecibels,
                     "Leave out leading and trailing points quieter than DB below the file's peak (60 and "
                     "-60 alike), keeping 5 ms before the first sounding point")
        ->option_text("DB")
        ->check(CLI::Range(-200.0, 200.0));
    addWav->add_option("--fade-in", fadeInMilliseconds, "Fade the sample in over its first MS milliseconds")
        ->option_text("MS")
        ->check(CLI::Range(0.0, 600000.0));
    addWav->add_option("--fade-out", fadeOutMilliseconds, "Fade the sample out over its last MS milliseconds")
        ->option_text("MS")
        ->check(CLI::Range(0.0, 600000.0));
    addWav
        ->add_option(
            "--rate", samplingRate,
            "Resample the files to R whole hertz (8000 to 96000) after the trim and the fades; a file's loop "
            "keeps a whole number of points and stays seamless, which may move the rate by a "
            "fraction of a hertz, and the pitch follows")
        ->option_text("R")
        ->check(CLI::Range(8000, 96000));
    addWav->add_flag(
        "--dry-run", isDryRun,
        "Print what the files would take from the sample memory and change nothing; exit status 1 "
        "when they would not fit");
    addWav->add_option(
        "--multisample", multisampleName,
        "Also build a multisample NAME with one zone per file, at the key of its note name "
        "(Piano_C4.wav, pad-f#3.wav, bass 40.wav; C4 = 60) or else of its inst or smpl chunk; stereo files "
        "build NAME-L and NAME-R");
    addWav->add_flag("--skip-unkeyed", isSkippingUnkeyed,
                     "With --multisample: leave out (and list) the files without a key instead of refusing");
    registrar.AddOutput(addWav, outputFolder);
    registrar.AddJson(addWav);

}

std::vector<stdext::tstring> WaveCommands::FindFiles() const
{
    const WaveFileList list(paths);
    for (const auto& leftOut : list.GetLeftOut())
    {
        session.GetTerminal().GetErrors() << "velmora: left out " << stdext::to_utf8(leftOut.path) << " ("
                                          << stdext::to_utf8(leftOut.reason) << ")\n";
    }
    if (list.GetFiles().empty())
    {
        throw CommandError::Usage(L"no WAVE files to add");
    }
    return list.GetFiles();
}

WaveImportSettings WaveCommands::GetImportSettings() const
{
    return {.loop = loopChoice,
            .trimDecibels = trimDecibels,
            .fadeInMilliseconds = fadeInMilliseconds,
            .fadeOutMilliseconds = fadeOutMilliseconds,
            .samplingRate = samplingRate ? std::optional<double>(*samplingRate) : std::nullopt};
}

std::pair<double, double> WaveCommands::ParseCoefficients() const
{
    const auto comma = coefficients.find(',');
    if (comma == std::string::npos)
    {
        throw CommandError::Usage(L"--coefficients takes two numbers: C1,C2");
    }
    const std::pair<double, double> pair{ParseCoefficient(coefficients.substr(0, comma)),
                                         ParseCoefficient(coefficients.substr(comma + 1))};
    CoefficientCheck::Require(L"--coefficients", pair.first, pair.second);
    return pair;
}

ExitStatus WaveCommands::AddWav()
{
    std::vector<stdext::tstring> files = FindFiles();
    if (!coefficients.empty())
    {
        ParseCoefficients();
    }
    if (isSkippingUnkeyed && multisampleName.empty())
    {
        throw CommandError::Usage(L"--skip-unkeyed leaves files out of a key map: it needs --multisample");
    }
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    std::vector<WaveFileInfo> infos;
    std::vector<ImportPlan::File> planFiles;
    std::vector<std::wstring> unreadable;
    for (const auto& file : files)
    {
        try
        {
            planFiles.push_back(infos.emplace_back(file, GetImportSettings()).GetImportPlanFile());
        }
        catch (const Orbilex::Core::ComException& e)
        {
            // Every unreadable file is named, not only the first; the plan lists them with the others.
            const auto explanation = Core::Tools::WaveFormatExplanation::Explain(file);
            const stdext::tstring problem =
                stdext::from_utf8(ErrorReport::Describe(e.GetDescription(), e.GetResultCode())) +
                (explanation ? L": " + *explanation : L"");
            planFiles.push_back({file, 0, 0, problem});
            unreadable.push_back(stdext::from_utf8(FileNameOf(file)) + L": " + problem);
        }
    }
    if (isSkippingUnkeyed)
    {
        LeaveOutUnkeyed(files, infos, planFiles);
    }
    const ImportPlan plan(planFiles, viewModel.GetActualSampleDataSize());
    std::optional<KeyMap> keyMap;
    if (!multisampleName.empty())
    {
        std::vector<KeyMap::File> keyMapFiles;
        for (const auto& info : infos)
        {
            keyMapFiles.push_back(info.GetKeyMapFile());
        }
        keyMap.emplace(keyMapFiles);
    }
    if (isDryRun)
    {
        return PrintPlan(plan, keyMap, infos);
    }
    RequireReadable(unreadable);
    RequireFit(plan);
    if (keyMap && keyMap->IsRefused())
    {
        throw CommandError::Failure(JoinRefusals(*keyMap));
    }
    const int firstSample = position >= 0 ? position : viewModel.GetSamples().GetCount();
    const int sampleCountBefore = viewModel.GetSamples().GetCount();
    const int firstMultisample = viewModel.GetMultisamples().GetCount();
    InsertFiles(document, files);
    if (keyMap)
    {
        MultisampleBuilder::Build(document.GetViewModel(), infos, *keyMap, firstSample,
                                  stdext::from_utf8(multisampleName));
    }
    session.Commit(outputFolder);
    PrintAdded(document, firstSample, sampleCountBefore, firstMultisample);
    return ExitStatus::Success;
}

// The files with no key are listed and left out, so that the others build the multisample.
void WaveCommands::LeaveOutUnkeyed(std::vector<stdext::tstring>& files, std::vector<WaveFileInfo>& infos,
                                   std::vector<ImportPlan::File>& planFiles) const
{
    std::vector<stdext::tstring> unkeyed;
    std::erase_if(infos,
                  [&](const WaveFileInfo& info)
                  {
                      if (info.GetOriginalKey())
                      {
                          return false;
                      }
                      unkeyed.push_back(info.GetPath());
                      return true;
                  });
    for (const auto& path : unkeyed)
    {
        session.GetTerminal().GetErrors() << "velmora: left out " << stdext::to_utf8(path)
                                          << " (no key in its name or its inst or smpl chunk)\n";
        std::erase(files, path);
        std::erase_if(planFiles, [&](const ImportPlan::File& file) { return file.fileName == path; });
    }
    if (files.empty())
    {
        throw CommandError::Failure(L"no file has a key: nothing was added");
    }
}

void WaveCommands::RequireReadable(const std::vector<std::wstring>& unreadable) const
{
    if (unreadable.empty())
    {
        return;
    }
    for (std::size_t i = 0; i + 1 < unreadable.size(); ++i)
    {
        session.GetTerminal().GetErrors() << ErrorReport::FormatLine(unreadable[i], std::nullopt) << '\n';
    }
    throw CommandError::Failure(unreadable.back() +
                                (unreadable.size() > 1 ? L" (and " + std::to_wstring(unreadable.size() - 1) +
                                                             L" more above; nothing was added)"
                                                       : L" (nothing was added)"));
}

ExitStatus WaveCommands::PrintPlan(const ImportPlan& plan, const std::optional<KeyMap>& keyMap,
                                   const std::vector<WaveFileInfo>& infos) const
{
    const bool isMappable = !keyMap || !keyMap->IsRefused();
    const PlanKeys keys(infos);
    std::size_t unreadableCount = 0;
    std::size_t unaddableCount = 0;
    const auto count = [](std::size_t number, const std::string& what)
    {
        return number == 0 ? std::string()
                           : "; " + std::to_string(number) + (number == 1 ? " file " : " files ") + what;
    };
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json entries = Json::array();
        for (const auto& entry : plan.GetEntries())
        {
            Json row = {{"FileName", Output::ToText(entry.fileName)},
                        {"PointCount", entry.pointCount},
                        {"SampleCount", entry.sampleCount},
                        {"ByteCount", entry.byteCount},
                        {"CanBeRead", keys.CanBeRead(entry.fileName)},
                        {"Problem", Output::ToText(entry.problem)}};
            if (const auto* info = keys.Find(entry.fileName))
            {
                row.update(WaveLayoutText::ToJson(info->GetLayout()));
                row["SamplingRate"] = info->GetSamplingRate();
            }
            if (keyMap)
            {
                row["OriginalKey"] =
                    keys.GetKey(entry.fileName) ? Json(*keys.GetKey(entry.fileName)) : Json();
                row["KeySource"] = keys.GetSource(entry.fileName);
            }
            entries.push_back(row);
        }
        Json document = {{"Files", entries},
                         {"TotalByteCount", plan.GetTotalByteCount()},
                         {"FreeSampleDataSize", plan.GetFreeByteCount()},
                         {"FitsInMemory", plan.GetTotalByteCount() <= plan.GetFreeByteCount()},
                         {"Fits", plan.Fits()}};
        if (keyMap)
        {
            document["KeyMapProblem"] = isMappable ? "" : Output::ToText(JoinRefusals(*keyMap));
        }
        output.PrintJson(document);
    }
    else
    {
        std::vector<std::string> columns{"File",  "Points", "Rate Hz",    "Samples",
                                         "Bytes", "Loop",   "Tune cents", "Left out"};
        if (keyMap)
        {
            columns.insert(columns.end(), {"Key", "Key from"});
        }
        const bool hasInstrument = keys.HasInstrument();
        if (hasInstrument)
        {
            columns.emplace_back("inst chunk");
        }
        columns.emplace_back("Problem");
        TextTable table(columns);
        for (const auto& entry : plan.GetEntries())
        {
            const auto* info = keys.Find(entry.fileName);
            std::vector<std::string> row{FileNameOf(entry.fileName), std::to_string(entry.pointCount),
                                         info ? WaveLayoutText::DescribeRate(*info) : "",
                                         std::to_string(entry.sampleCount), std::to_string(entry.byteCount)};
            row.push_back(info ? WaveLayoutText::DescribeLoop(info->GetLayout(), info->GetPointCount()) : "");
            row.push_back(info ? WaveLayoutText::DescribeTune(info->GetLayout().GetSampler()) : "");
            row.push_back(info ? WaveLayoutText::DescribeCut(info->GetLayout()) : "");
            if (keyMap)
            {
                const auto key = keys.GetKey(entry.fileName);
                row.push_back(key ? PropertyValue::FormatKey(*key) : "");
                row.push_back(keys.GetSource(entry.fileName));
            }
            if (hasInstrument)
            {
                row.push_back(info ? WaveLayoutText::DescribeInstrument(info->GetLayout().GetSampler()) : "");
            }
            row.push_back(Output::ToText(entry.problem));
            table.AddRow(row);
            unreadableCount += keys.CanBeRead(entry.fileName) ? 0 : 1;
            unaddableCount += !entry.problem.empty() && keys.CanBeRead(entry.fileName) ? 1 : 0;
        }
        output.PrintTable(table);
        const bool fitsInMemory = plan.GetTotalByteCount() <= plan.GetFreeByteCount();
        output.PrintLine(
            "total " + std::to_string(plan.GetTotalByteCount()) + " bytes of " +
            std::to_string(plan.GetFreeByteCount()) +
            " free: " + (fitsInMemory ? "fits in the sample memory" : "does not fit in the sample memory") +
            count(unreadableCount, "cannot be read") + count(unaddableCount, "can be read but not added"));
        if (!isMappable)
        {
            output.PrintLine(Output::ToText(JoinRefusals(*keyMap)));
        }
    }
    return plan.Fits() && isMappable ? ExitStatus::Success : ExitStatus::Failure;
}

// Refuses before anything changes what the image would refuse part way, in the plan's words.
void WaveCommands::RequireFit(const ImportPlan& plan)
{
    for (const auto& entry : plan.GetEntries())
    {
        if (!entry.problem.empty())
        {
            throw CommandError::Failure(stdext::from_utf8(FileNameOf(entry.fileName)) + L": " +
                                        entry.problem);
        }
    }
    if (!plan.Fits())
    {
        throw CommandError::Failure(L"the files take " + std::to_wstring(plan.GetTotalByteCount()) +
                                    L" bytes of sample memory, but only " +
                                    std::to_wstring(plan.GetFreeByteCount()) + L" are free");
    }
}

void WaveCommands::InsertFiles(Document& document, const std::vector<stdext::tstring>& files) const
{
    auto& viewModel = document.GetViewModel();
    const ImportChoice importChoice(viewModel, isNormalizationOff ? NormalizationMode::Off : normalization,
                                    GetImportSettings());
    const std::optional<std::pair<double, double>> chosen =
        coefficients.empty() ? std::nullopt : std::optional(ParseCoefficients());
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

void WaveCommands::PrintAdded(Document& document, int firstSample, int sampleCountBefore,
                              int firstMultisample) const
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
