#include "WaveCommands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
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
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tools/MultisampleBuilder.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

namespace fs = std::filesystem;
using Json = Output::Json;
using Core::Tools::MultisampleBuilder;

bool IsWaveFile(const fs::directory_entry& entry)
{
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return entry.is_regular_file() && extension == ".wav";
}

std::vector<stdext::tstring> WaveFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (IsWaveFile(entry))
        {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<stdext::tstring> files;
    for (const auto& path : found)
    {
        files.push_back(stdext::from_utf8(path.string()));
    }
    return files;
}

std::string FileNameOf(const stdext::tstring& path)
{
    return stdext::to_utf8(stdext::extract_file_name(path));
}

using Core::DataModels::NormalizationMode;

// The normalisation chosen for one command: in the shell the next add-wav scales as the shell does again.
class NormalizationChoice
{
public:
    NormalizationChoice(Core::ViewModels::MainWindowViewModel& viewModel, NormalizationMode mode)
        : viewModel(viewModel), previous(viewModel.GetNormalizationMode())
    {
        viewModel.SetNormalizationMode(mode);
    }
    NormalizationChoice(const NormalizationChoice&) = delete;
    NormalizationChoice& operator=(const NormalizationChoice&) = delete;
    // The setting only forwards a mode to the data model, which reports nothing.
    ~NormalizationChoice() { viewModel.SetNormalizationMode(previous); }

private:
    Core::ViewModels::MainWindowViewModel& viewModel;
    NormalizationMode previous;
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
    addWav->add_option("--normalize", normalization,
                       "How the files are scaled: linked (the default: one gain for both sides of a stereo "
                       "file, its louder side's peak at full scale, so the balance stays), separate (each "
                       "side to its own peak) or off (the files' levels)")
        ->transform(CLI::CheckedTransformer(std::map<std::string, NormalizationMode>{
            {"linked", NormalizationMode::Linked},
            {"separate", NormalizationMode::Separate},
            {"off", NormalizationMode::Off}}));
    addWav->add_flag("--no-normalize", isNormalizationOff, "Keep the files' levels (--normalize off)");
    addWav->add_flag(
        "--dry-run", isDryRun,
        "Print what the files would take from the sample memory and change nothing; exit status 1 "
        "when they would not fit");
    addWav->add_option("--multisample", multisampleName,
                       "Also build a multisample NAME with one zone per file, at the key of its note name "
                       "(Piano_C4.wav, pad-f#3.wav, bass 40.wav; C4 = 60) or of its smpl chunk; stereo files "
                       "build NAME-L and NAME-R");
    registrar.AddOutput(addWav, outputFolder);
    registrar.AddJson(addWav);

    CLI::App* exportCommand =
        registrar.Add("export",
                      "Write sample N to a WAVE file (32-bit float, mono) at the nearest of "
                      "32000, 44100, 48000 and 96000 Hz; its points are not resampled",
                      [this] { return Export(); });
    registrar.AddFolder(exportCommand, folder);
    exportCommand->add_option("N", sampleNumber, "The sample")->required();
    exportCommand->add_option("FILE", fileName, "The WAVE file to write")->required();
}

std::vector<stdext::tstring> WaveCommands::FindFiles() const
{
    std::vector<stdext::tstring> files;
    for (const std::string& path : paths)
    {
        const fs::path native = fs::u8path(path);
        if (fs::is_directory(native))
        {
            const auto found = WaveFilesIn(native);
            files.insert(files.end(), found.begin(), found.end());
        }
        else
        {
            files.push_back(Session::ToPath(path));
        }
    }
    if (files.empty())
    {
        throw CommandError::Usage(L"no WAVE files to add");
    }
    return files;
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
    const std::vector<stdext::tstring> files = FindFiles();
    if (!coefficients.empty())
    {
        ParseCoefficients();
    }
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    std::vector<WaveFileInfo> infos;
    std::vector<ImportPlan::File> planFiles;
    for (const auto& file : files)
    {
        try
        {
            planFiles.push_back(infos.emplace_back(file).GetImportPlanFile());
        }
        catch (const Orbilex::Core::ComException& e)
        {
            // One unreadable file among many is named; the plan lists it with the others.
            if (!isDryRun)
            {
                throw Tarvenel::ComponentModel::PresentationComException(
                    stdext::from_utf8(FileNameOf(file)) + L": " + e.GetDescription(), e.GetResultCode());
            }
            planFiles.push_back(
                {file, 0, 0,
                 stdext::from_utf8(ErrorReport::Describe(e.GetDescription(), e.GetResultCode()))});
        }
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
        return PrintPlan(plan, keyMap);
    }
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

ExitStatus WaveCommands::PrintPlan(const ImportPlan& plan, const std::optional<KeyMap>& keyMap) const
{
    const bool isMappable = !keyMap || !keyMap->IsRefused();
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json entries = Json::array();
        for (const auto& entry : plan.GetEntries())
        {
            entries.push_back({{"FileName", Output::ToText(entry.fileName)},
                               {"PointCount", entry.pointCount},
                               {"SampleCount", entry.sampleCount},
                               {"ByteCount", entry.byteCount},
                               {"Problem", Output::ToText(entry.problem)}});
        }
        Json document = {{"Files", entries},
                         {"TotalByteCount", plan.GetTotalByteCount()},
                         {"FreeSampleDataSize", plan.GetFreeByteCount()},
                         {"Fits", plan.Fits()}};
        if (keyMap)
        {
            document["KeyMapProblem"] = isMappable ? "" : Output::ToText(JoinRefusals(*keyMap));
        }
        output.PrintJson(document);
    }
    else
    {
        TextTable table({"File", "Points", "Samples", "Bytes", "Problem"});
        for (const auto& entry : plan.GetEntries())
        {
            table.AddRow({FileNameOf(entry.fileName), std::to_string(entry.pointCount),
                          std::to_string(entry.sampleCount), std::to_string(entry.byteCount),
                          Output::ToText(entry.problem)});
        }
        output.PrintTable(table);
        output.PrintLine("total " + std::to_string(plan.GetTotalByteCount()) + " bytes of " +
                         std::to_string(plan.GetFreeByteCount()) +
                         " free: " + (plan.Fits() ? "fits" : "does not fit"));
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
    const NormalizationChoice normalizationChoice(viewModel,
                                                  isNormalizationOff ? NormalizationMode::Off : normalization);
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
        samples.push_back({{"Number", number}, {"Name", name}, {"SignalToNoise", std::isfinite(ratio) ? Json(ratio) : Json()}});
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

ExitStatus WaveCommands::Export()
{
    Document& document = session.Open(folder);
    document.SelectSample(sampleNumber);
    document.GetInteraction().SetFileToSave(Session::ToPath(fileName));
    Document::Execute(document.GetViewModel().GetExportSampleCommand(), L"no sample is selected");
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
