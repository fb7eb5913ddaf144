/*
 * Defines the add-wav command, from its options to the saved pair. The constructor binds the
 * options to members, and AddWav later reads them from there. It collects the files, reads each
 * one's layout, works out a plan and perhaps a key map, and then either prints the plan or makes
 * its checks, inserts the samples, builds the multisample and commits. The checks come before the
 * insertion, so that a refused command has changed nothing. GetImportSettings is called at several
 * points and picks up the rates stored by the fit planner, which makes the order of those steps
 * matter.
 */
#include "WaveCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "CoefficientCheck.h"
#include "CoefficientChoiceText.h"
#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "FitPlanText.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Progress.h"
#include "PropertyValue.h"
#include "RowProperties.h"
#include "Tools/MultisampleBuilder.h"
#include "Tools/WaveFormatExplanation.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/ImportChoice.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "WaveFileInsertion.h"
#include "WaveFileList.h"
#include "WaveLayoutText.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::Tools::MultisampleBuilder;
using Core::ViewModels::ImportChoice;

using Core::DataModels::LoopChoice;
using Core::DataModels::NormalizationMode;
using Core::DataModels::WaveImportSettings;

// Joins the reasons into one line, separated by semicolons, so that a single error names every
// refusal of the key map.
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
    // Both ends are allowed. This checks the range alone; whether the two coefficients work
    // together is tested by ParseCoefficients.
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

    // Compares whole paths, one file after another. The result points into the caller's vector,
    // and null means that the file could not be read, since only readable files are in it.
    const Core::Tools::WaveFileInfo* Find(const stdext::tstring& path) const
    {
        const auto found = std::find_if(infos.begin(), infos.end(),
                                        [&](const auto& info) { return info.GetPath() == path; });
        return found != infos.end() ? &*found : nullptr;
    }
    // Decides whether the table gets a column for the inst chunk at all.
    bool HasInstrument() const
    {
        return std::any_of(infos.begin(), infos.end(),
                           [](const auto& info)
                           { return info.GetLayout().GetSampler().GetInstrument().has_value(); });
    }

    bool CanBeRead(const stdext::tstring& path) const { return Find(path) != nullptr; }
    // Empty both for a file that could not be read and for one without a key; GetSource tells the
    // two apart.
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
            // An unreadable file shows an empty source, while a file that was read but has no key
            // shows none.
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
    // A reference, so the vector has to outlive this object and must not grow while a pointer from
    // Find is in use.
    const std::vector<Core::Tools::WaveFileInfo>& infos;
};

} // namespace

// The options write into this object's members and the callback holds its address, so the object
// must stay in place for as long as the command can be parsed or run.
WaveCommands::WaveCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* addWav = registrar.Add("add-wav",
                                     "Add samples from WAVE files (a folder adds its .wav files in name "
                                     "order); stereo files make two samples, "
                                     "NAME-L and NAME-R",
                                     [this] { return AddWav(); });
    registrar.AddFolder(addWav, folder);
    addWav->add_option("FILES", paths, "WAVE files or folders")->required();
    // A given position is zero or more; AddWav takes a negative one to mean that the samples are
    // appended.
    addWav->add_option("--at", position, "Insert before sample N instead of appending")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    addWav->add_option(
        "--coefficients", coefficients,
        "Emphasis-filter coefficients C1,C2 for every file (real numbers from -2 to 2), or auto: "
        "for each file the pair that stores its sound with the least companding noise, found "
        "by measuring it");
    // The transformer turns the word into its enum value and refuses any other word, so the member
    // only receives one of these three modes.
    addWav
        ->add_option("--normalize", normalization,
                     "How the files are scaled: linked (the default: one gain for both sides of a stereo "
                     "file, its louder side's peak at full scale, so the balance stays), separate (each "
                     "side to its own peak) or off (the files' levels)")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, NormalizationMode>{{"linked", NormalizationMode::Linked},
                                                     {"separate", NormalizationMode::Separate},
                                                     {"off", NormalizationMode::Off}}));
    // Overrides --normalize when both are given, as GetNormalizationMode asks for this flag first.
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
    // The range covers both signs because 60 and -60 mean the same threshold.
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
    // The planner chooses a rate for each file, which would contradict one fixed rate for all of
    // them, so the two options exclude each other.
    addWav
        ->add_flag("--fit", isFitting,
                   "Choose each file's rate, from its own down to 16000 Hz, so that all of them fit the free "
                   "sample memory while the most energy any file loses above its new Nyquist frequency is "
                   "the least; print the plan, then add the files at those rates")
        ->excludes("--rate");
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

// Expands the paths into the files to add. What was left out is reported before the check for an
// empty list, so that the user sees the reasons even when nothing remains.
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

// Gathers the options into the form that the import takes. It copies plannedRates as they stand at
// the moment of the call, so calls before and after the fit planning can give different settings.
WaveImportSettings WaveCommands::GetImportSettings() const
{
    return {.loop = loopChoice,
            .trimDecibels = trimDecibels,
            .fadeInMilliseconds = fadeInMilliseconds,
            .fadeOutMilliseconds = fadeOutMilliseconds,
            .samplingRate = samplingRate ? std::optional<double>(*samplingRate) : std::nullopt,
            .fileSamplingRates = plannedRates};
}

// Gives no pair both when the option is absent and when it is auto; IsChoosingCoefficients tells
// these cases apart. Otherwise the text is split at its first comma: 0.9,0 becomes 0.9 and 0.
std::optional<std::pair<double, double>> WaveCommands::ParseCoefficients() const
{
    if (coefficients.empty() || IsChoosingCoefficients())
    {
        return std::nullopt;
    }
    const auto comma = coefficients.find(',');
    if (comma == std::string::npos)
    {
        throw CommandError::Usage(L"--coefficients takes two numbers, C1,C2, or auto");
    }
    const std::pair<double, double> pair{ParseCoefficient(coefficients.substr(0, comma)),
                                         ParseCoefficient(coefficients.substr(comma + 1))};
    // Two numbers within range can still make the decoder unstable, as 1.5,0 does, so the pair is
    // checked as a whole.
    CoefficientCheck::Require(L"--coefficients", pair.first, pair.second);
    return pair;
}

NormalizationMode WaveCommands::GetNormalizationMode() const
{
    return isNormalizationOff ? NormalizationMode::Off : normalization;
}

// Measures a pair for each file when the coefficients are auto, and otherwise returns an empty
// map. The result is keyed by path, so a file named twice has one entry.
WaveCommands::Choices WaveCommands::ChooseCoefficients(const Core::ViewModels::MainWindowViewModel& viewModel,
                                                       const std::vector<WaveFileInfo>& infos) const
{
    Choices choices;
    if (IsChoosingCoefficients())
    {
        for (const auto& info : infos)
        {
            choices.emplace(info.GetPath(), viewModel.ChooseCoefficients(info.GetPath()));
        }
    }
    return choices;
}

// Carries out the command. Mistakes in the options are reported before the pair is opened, a dry
// run ends before the refusals, and the refusals come before the first change.
ExitStatus WaveCommands::AddWav()
{
    std::vector<stdext::tstring> files = FindFiles();
    // Called only for its errors, so that a bad pair is refused before any file is read.
    // InsertFiles parses the option again for its value.
    ParseCoefficients();
    if (isSkippingUnkeyed && multisampleName.empty())
    {
        throw CommandError::Usage(L"--skip-unkeyed leaves files out of a key map: it needs --multisample");
    }
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    std::vector<WaveFileInfo> infos;
    std::vector<ImportPlan::File> planFiles;
    std::vector<std::wstring> unreadable;
    // Fills two lists: planFiles gets an entry for every file, infos only for those that can be
    // read. When the constructor throws, emplace_back leaves infos as it was.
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
            // Adds an explanation of the file's format to the system's error text where one is
            // found.
            const stdext::tstring problem =
                stdext::from_utf8(ErrorReport::Describe(e.GetDescription(), e.GetResultCode())) +
                (explanation ? L": " + *explanation : L"");
            // Keeps the unreadable file in the plan with its problem, so that the table can list
            // it in its place among the others.
            planFiles.push_back({file, 0, 0, problem});
            unreadable.push_back(stdext::extract_file_name(file) + L": " + problem);
        }
    }
    // Has to follow the reading, since a file's key is only known from its WaveFileInfo.
    if (isSkippingUnkeyed)
    {
        LeaveOutUnkeyed(files, infos, planFiles);
    }
    // GetImportSettings copies these rates, so the planner below must start without those of an
    // earlier plan.
    plannedRates.clear();
    std::optional<Core::ViewModels::FitPlanner> planner;
    if (isFitting)
    {
        // Not used by name, but alive until the end of this block, and so during the whole
        // planning.
        const ImportChoice importChoice(viewModel, GetNormalizationMode(), GetImportSettings());
        planner.emplace(viewModel, infos, planFiles, GetImportSettings());
        // From here on GetImportSettings carries the chosen rates, and through it InsertFiles
        // resamples each file as planned.
        plannedRates = planner->GetPlannedRates();
    }
    // A fit brings its own plan at the chosen rates; otherwise the files are weighed as they are
    // against the memory of the opened pair.
    const ImportPlan plan =
        planner ? planner->GetPlan() : ImportPlan(planFiles, viewModel.GetActualSampleDataSize());
    std::optional<KeyMap> keyMap;
    if (!multisampleName.empty())
    {
        std::vector<KeyMap::File> keyMapFiles;
        // Built from the readable files alone. The unreadable ones are refused by RequireReadable
        // before the map is used to build anything.
        for (const auto& info : infos)
        {
            keyMapFiles.push_back(info.GetKeyMapFile());
        }
        keyMap.emplace(keyMapFiles);
    }
    // When files are really added with JSON output, the fit plan is not printed, so that only the
    // report of what was added goes there.
    if (planner && (isDryRun || !session.GetOutput().IsJson()))
    {
        FitPlanText::Print(session.GetOutput(), *planner);
    }
    if (isDryRun)
    {
        // The fit plan printed above takes the place of the ordinary table.
        if (planner)
        {
            return planner->GetPlan().Fits() ? ExitStatus::Success : ExitStatus::Failure;
        }
        // Lives until the return value has been worked out, so it is in place while
        // ChooseCoefficients measures the files.
        const ImportChoice importChoice(viewModel, GetNormalizationMode(), GetImportSettings());
        return PrintPlan(plan, keyMap, infos, ChooseCoefficients(viewModel, infos));
    }
    // Comes after the dry run, which shows unreadable files in its table instead of stopping at
    // them.
    RequireReadable(unreadable);
    // Checked before RequireFit, whose message would not say that even the lowest rates were
    // tried.
    if (planner && planner->GetFit().GetMissingByteCount() > 0)
    {
        throw CommandError::Failure(L"the files do not fit even at the lowest rates: they need " +
                                    std::to_wstring(planner->GetFit().GetMissingByteCount()) +
                                    L" more bytes of sample memory than are free (nothing was added)");
    }
    RequireFit(plan);
    // Refused here and not while building, because by then the samples would already be in the
    // pair.
    if (keyMap && keyMap->IsRefused())
    {
        throw CommandError::Failure(JoinRefusals(*keyMap));
    }
    // The number that the first new sample will get: with ten samples it is 10 when appending and
    // 3 with --at 3.
    const int firstSample = position >= 0 ? position : viewModel.GetSamples().GetCount();
    // This count and the next must be taken before InsertFiles, which changes the number of
    // samples.
    const int sampleCountBefore = viewModel.GetSamples().GetCount();
    const int firstMultisample = viewModel.GetMultisamples().GetCount();
    const Choices choices = InsertFiles(document, files);
    if (keyMap)
    {
        // Needs the samples in place, because the zones refer to them by number from firstSample
        // on.
        MultisampleBuilder::Build(document.GetViewModel(), infos, *keyMap, firstSample,
                                  stdext::from_utf8(multisampleName));
    }
    // Follows both the insertion and the building, so that samples and multisample are saved
    // together. A commit that throws also keeps the report below from being printed.
    session.Commit(outputFolder);
    // A stereo file's two samples share its pair.
    std::vector<std::optional<Choice>> sampleChoices;
    // Turns the choices per file into one entry per sample, in the order of the files. A stereo
    // file followed by a mono one gives three entries, the first two alike.
    for (const auto& info : infos)
    {
        const auto found = choices.find(info.GetPath());
        sampleChoices.insert(sampleChoices.end(), static_cast<std::size_t>(info.GetChannelCount()),
                             found != choices.end() ? std::optional(found->second) : std::nullopt);
    }
    // The choices are handed over only for auto; a pair that was typed in is already known to the
    // user.
    WaveFileInsertion::PrintAdded(session, document, firstSample, sampleCountBefore, firstMultisample,
                                  IsChoosingCoefficients() ? std::optional(sampleChoices) : std::nullopt);
    return ExitStatus::Success;
}

// The files with no key are listed and left out, so that the others build the multisample.
void WaveCommands::LeaveOutUnkeyed(std::vector<stdext::tstring>& files, std::vector<WaveFileInfo>& infos,
                                   std::vector<ImportPlan::File>& planFiles) const
{
    std::vector<stdext::tstring> unkeyed;
    // Collects the paths while erasing, because the entries that hold them are gone afterwards.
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
        // Removes the path from all three lists, so that the file is neither planned nor inserted.
        // An unreadable file is not in infos, so it stays in the other two and is still refused
        // later.
        std::erase(files, path);
        std::erase_if(planFiles, [&](const ImportPlan::File& file) { return file.fileName == path; });
    }
    // An unreadable file still counts here, so this error means that every file could be read and
    // none had a key.
    if (files.empty())
    {
        throw CommandError::Failure(L"no file has a key: nothing was added");
    }
}

// Names every unreadable file but ends in one error. With two of them, the first is written here
// and the second is thrown with the note that 1 more stands above.
void WaveCommands::RequireReadable(const std::vector<std::wstring>& unreadable) const
{
    if (unreadable.empty())
    {
        return;
    }
    // Written as i + 1 < size to stop before the last entry, which the exception below reports.
    for (std::size_t i = 0; i + 1 < unreadable.size(); ++i)
    {
        session.GetTerminal().GetErrors() << ErrorReport::FormatLine(unreadable[i], std::nullopt) << '\n';
    }
    throw CommandError::Failure(unreadable.back() +
                                (unreadable.size() > 1 ? L" (and " + std::to_wstring(unreadable.size() - 1) +
                                                             L" more above; nothing was added)"
                                                       : L" (nothing was added)"));
}

// Shows what an import would take, as JSON or as a table, without changing the pair. It succeeds
// only if the plan fits and the key map, where there is one, is not refused.
ExitStatus WaveCommands::PrintPlan(const ImportPlan& plan, const std::optional<KeyMap>& keyMap,
                                   const std::vector<WaveFileInfo>& infos, const Choices& choices) const
{
    const auto choiceOf = [&](const stdext::tstring& path)
    {
        const auto found = choices.find(path);
        return found != choices.end() ? std::optional(found->second) : std::nullopt;
    };
    // Without --multisample there is no key map that could be refused.
    const bool isMappable = !keyMap || !keyMap->IsRefused();
    const PlanKeys keys(infos);
    std::size_t unreadableCount = 0;
    std::size_t unaddableCount = 0;
    // Builds one part of the summary line: nothing for 0, "; 1 file cannot be read" for 1 and "; 2
    // files cannot be read" for 2.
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
            // An unreadable file has no layout or rate, so these fields are missing from its row
            // instead of holding zeros.
            if (const auto* info = keys.Find(entry.fileName))
            {
                row.update(WaveLayoutText::ToJson(info->GetLayout()));
                row["SamplingRate"] = info->GetSamplingRate();
            }
            if (keyMap)
            {
                // A file without a key gets a JSON null, so the field is there for every file once
                // a key map is asked for.
                row["OriginalKey"] =
                    keys.GetKey(entry.fileName) ? Json(*keys.GetKey(entry.fileName)) : Json();
                row["KeySource"] = keys.GetSource(entry.fileName);
            }
            if (IsChoosingCoefficients())
            {
                row.update(CoefficientChoiceText::ToJson(choiceOf(entry.fileName)));
            }
            entries.push_back(row);
        }
        // FitsInMemory looks at the bytes alone, while Fits is the plan's own verdict and also
        // fails for a file with a problem.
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
        // The cells below have to be added in this same order and under the same conditions.
        // AddRow pads or cuts a row to the number of headings, so a mismatch would shift cells
        // without an error.
        std::vector<std::string> columns{"File",  "Points", "Rate Hz",    "Samples",
                                         "Bytes", "Loop",   "Tune cents", "Left out"};
        if (keyMap)
        {
            columns.insert(columns.end(), {"Key", "Key from"});
        }
        // Asked once for all files, so that the heading and every row agree on whether this column
        // exists.
        const bool hasInstrument = keys.HasInstrument();
        if (hasInstrument)
        {
            columns.emplace_back("inst chunk");
        }
        if (IsChoosingCoefficients())
        {
            columns.insert(columns.end(), {"Coefficients", "SNR dB", "Gain over 0,0 dB"});
        }
        columns.emplace_back("Problem");
        TextTable table(columns);
        for (const auto& entry : plan.GetEntries())
        {
            // Null for an unreadable file, whose layout cells then stay empty while its row is
            // still printed.
            const auto* info = keys.Find(entry.fileName);
            std::vector<std::string> row{Output::FileNameOf(entry.fileName), std::to_string(entry.pointCount),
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
            if (IsChoosingCoefficients())
            {
                // Empty for a file that was not measured, such as an unreadable one; the three
                // helpers are given that empty value too.
                const auto choice = choiceOf(entry.fileName);
                row.insert(row.end(), {CoefficientChoiceText::DescribePair(choice),
                                       CoefficientChoiceText::DescribeRatio(choice),
                                       CoefficientChoiceText::DescribeGain(choice)});
            }
            row.push_back(Output::ToText(entry.problem));
            table.AddRow(row);
            unreadableCount += keys.CanBeRead(entry.fileName) ? 0 : 1;
            // Counts a file with a problem only if it could be read, so that no file appears in
            // both counts.
            unaddableCount += !entry.problem.empty() && keys.CanBeRead(entry.fileName) ? 1 : 0;
        }
        output.PrintTable(table);
        const bool fitsInMemory = plan.GetTotalByteCount() <= plan.GetFreeByteCount();
        output.PrintLine(
            "total " + std::to_string(plan.GetTotalByteCount()) + " bytes of " +
            std::to_string(plan.GetFreeByteCount()) +
            " free: " + (fitsInMemory ? "fits in the sample memory" : "does not fit in the sample memory") +
            count(unreadableCount, "cannot be read") + count(unaddableCount, "can be read but not added"));
        // The refusal gets a line of its own below the total, since it concerns the files together
        // and not one row.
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
    // Problems of single files come first, because a message that names the file helps more than
    // one about the total.
    for (const auto& entry : plan.GetEntries())
    {
        if (!entry.problem.empty())
        {
            throw CommandError::Failure(stdext::extract_file_name(entry.fileName) + L": " + entry.problem);
        }
    }
    if (!plan.Fits())
    {
        throw CommandError::Failure(L"the files take " + std::to_wstring(plan.GetTotalByteCount()) +
                                    L" bytes of sample memory, but only " +
                                    std::to_wstring(plan.GetFreeByteCount()) + L" are free");
    }
}

WaveCommands::Choices WaveCommands::InsertFiles(Document& document,
                                                const std::vector<stdext::tstring>& files) const
{
    // Reads the settings anew, so the rates planned by --fit are included. With auto the pair is
    // empty, and the last flag asks for a choice per file instead.
    return WaveFileInsertion::Insert(session, document, files,
                                     {GetNormalizationMode(), GetImportSettings(), ParseCoefficients(),
                                      position, IsChoosingCoefficients()});
}

} // namespace Velmora::Cli
