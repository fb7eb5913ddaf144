/*
 * Registers the commands check and where-used and runs them on a pair. The constructor binds the
 * command-line options to member fields, and the registered callbacks read those fields when they
 * run. Check gathers Finding values from independent helpers into one list, hands it to
 * PrintFindings and takes its exit status from whether the list is empty. WhereUsed looks up the
 * zones that play one sample and prints them itself. Both work on the session's records; only the
 * loop-seam test opens the document with the sample data.
 */
#include "AnalysisCommands.h"

#include <filesystem>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "History/PairHistory.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PairRecords.h"
#include "PropertyValue.h"
#include "RecoverCommand.h"
#include "Tools/KeyMapLint.h"
#include "Tools/SaveLeftovers.h"
#include "Tools/WhereUsed.h"
#include "ViewModels/LoopTools.h"
#include "ViewModels/PairErrorContext.h"

namespace Velmora::Cli
{
namespace
{

using Core::Tools::KeyMapLint;
using Json = Output::Json;

// These names are the Kind values of the JSON output, so renaming one changes what scripts read. A
// kind without a case of its own falls to the default and is reported as UnusedSample, so a new
// kind needs its case above it.
const char* KindName(KeyMapLint::Kind kind)
{
    switch (kind)
    {
    case KeyMapLint::Kind::NoZones:
        return "NoZones";
    case KeyMapLint::Kind::RunOutsideIndices:
        return "RunOutsideIndices";
    case KeyMapLint::Kind::Gap:
        return "Gap";
    case KeyMapLint::Kind::Overlap:
        return "Overlap";
    case KeyMapLint::Kind::OutOfOrder:
        return "OutOfOrder";
    case KeyMapLint::Kind::KeyOutOfRange:
        return "KeyOutOfRange";
    case KeyMapLint::Kind::NoSample:
        return "NoSample";
    case KeyMapLint::Kind::MissingSample:
        return "MissingSample";
    default:
        return "UnusedSample";
    }
}

// The message of an error as the one-line report shows it, without the program's name.
std::string MessageOf(const Tarvenel::ComponentModel::PresentationException& e)
{
    return ErrorReport::Describe(e.GetMessage(), std::nullopt);
}

// A Finding marks a number that does not apply with -1. The JSON shows null for it, while 0 stays
// 0 because multisamples and samples are counted from 0.
Json OrNull(int value)
{
    return value < 0 ? Json() : Json(value);
}

} // namespace

// The callbacks capture this and the options write into its fields, so the object has to stay
// alive at the same address until the command line has been parsed and run.
AnalysisCommands::AnalysisCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* check = registrar.Add(
        "check",
        "Find problems: top keys out of order, an inconsistent image, a file of the pair cut short, files "
        "left by an interrupted save, a pair another program changed after Velmora's last save, and key-map "
        "gaps, overlaps, zones without a sample and samples no zone "
        "plays (keys as note names, C4 = key 60), and with --seams loops whose seam may click; exit status 3 "
        "when any is found",
        [this] { return Check(); });
    registrar.AddFolder(check, folder);
    CLI::Option* seams = check->add_flag("--seams", isCheckingSeams,
                    "Also report the looping samples whose seam may click (reads the sample data)");
    // needs makes the parser refuse a threshold without --seams, where it would have no effect.
    // Without the option the field keeps its default.
    check->add_option("--seam-threshold", seamThreshold,
                      "With --seams: report seams above DB (-20 unless given; loop DIR N shows one)")
        ->option_text("DB")
        ->check(CLI::Range(-120.0, 20.0))
        ->needs(seams);
    registrar.AddJson(check);

    CLI::App* whereUsed = registrar.Add("where-used", "The multisamples and zones that play sample N",
                                        [this] { return WhereUsed(); });
    registrar.AddFolder(whereUsed, folder);
    whereUsed->add_option("N", sampleNumber, "The sample")->required();
    registrar.AddJson(whereUsed);
}

ExitStatus AnalysisCommands::Check()
{
    // Outside the shell the folder argument is searched before the pair is opened, because opening
    // may fail and the leftovers should still be told. In the shell the list starts empty and is
    // filled below, once the records tell which folder is meant.
    std::vector<Finding> findings =
        session.IsShell() ? std::vector<Finding>() : FindLeftovers(Session::ToPath(folder));
    session.SetLeftoversTold();
    const PairRecords* records = nullptr;
    try
    {
        records = &session.OpenRecords(folder);
    }
    catch (...)
    {
        // Leftovers are worth telling even when the pair cannot be opened.
        PrintFindings(findings);
        // The error goes on to the caller, so a pair that cannot be opened ends the command as a
        // failure and not with the status for problems found.
        throw;
    }
    if (session.IsShell())
    {
        // The assignment replaces the whole list, which loses nothing: in the shell it is still
        // empty here.
        findings = FindLeftovers(records->GetFolder());
    }
    // The braces evaluate the helpers from left to right, so the report lists file lengths, top
    // keys, image and save history in that order, after the leftovers and before the seams.
    for (auto&& found : {CheckFileLengths(*records), CheckTopKeys(*records), CheckImage(*records),
                         CheckSaveHistory(*records)})
    {
        findings.insert(findings.end(), found.begin(), found.end());
    }
    if (isCheckingSeams)
    {
        // The seams need the sample data, which the records leave out.
        const auto seams = CheckLoopSeams(session.Open(folder));
        findings.insert(findings.end(), seams.begin(), seams.end());
    }
    PrintFindings(findings);
    // PrintFindings prints nothing for an empty list in text mode, so this line tells the user
    // that the check did run. In JSON the empty list says the same, and a sentence after it would
    // break the output for a parser.
    if (findings.empty() && !session.GetOutput().IsJson())
    {
        session.GetOutput().PrintLine("no problems found");
    }
    return findings.empty() ? ExitStatus::Success : ExitStatus::ProblemsFound;
}

std::vector<AnalysisCommands::Finding> AnalysisCommands::FindLeftovers(const stdext::tstring& path) const
{
    // An empty path names no folder to search.
    if (path.empty())
    {
        return {};
    }
    const Core::Tools::SaveLeftovers leftovers(path);
    if (leftovers.IsClean())
    {
        return {};
    }
    const std::string advice =
        stdext::to_utf8(leftovers.Describe() + RecoverCommand::Advice(leftovers, path));
    // All leftover files share one finding, tied to no multisample, zone or sample. The text line
    // puts the file names before the advice; the JSON message carries the advice alone.
    return {
        {"SaveLeftovers", -1, -1, -1, advice, stdext::to_utf8(leftovers.ListFileNames()) + ": " + advice}};
}

// The repairs are those of the load, measured then: in the shell an edit changes the counts before a save
// changes the files.
std::vector<AnalysisCommands::Finding> AnalysisCommands::CheckFileLengths(const PairRecords& records)
{
    std::vector<Finding> findings;
    // Each repair made at load becomes a finding of its own, and a load without repairs gives an
    // empty list.
    for (const auto& problem : records.GetLoadRepairs().GetRepairs())
    {
        const std::string message = stdext::to_utf8(problem);
        findings.push_back({"FileLength", -1, -1, -1, message, "image: " + message});
    }
    return findings;
}

// Another program (the instrument itself, a file manager) may have written the pair since Velmora saved it;
// the history still holds what Velmora saved and what each save replaced.
std::vector<AnalysisCommands::Finding> AnalysisCommands::CheckSaveHistory(const PairRecords& records) const
{
    // Nothing is compared while the records hold unsaved changes or have no folder on disk.
    if (records.IsModified() || records.GetFolder().empty())
    {
        return {};
    }
    const std::filesystem::path folder = stdext::to_utf8(records.GetFolder());
    const auto history = session.OpenSaveHistory().OpenExisting(folder);
    // The order of these tests matters: the history and its head are checked before they are
    // dereferenced. A folder with no history, or a history with no head, has nothing to compare
    // with and gives no finding. Only then is the folder's present content examined and held
    // against the head.
    if (!history || !history->GetHead() || history->Examine(folder).HasSameContent(*history->GetHead()))
    {
        return {};
    }
    const std::string name = stdext::to_utf8(records.GetFolder());
    const std::string message =
        "the pair is not the newest generation Velmora knows: another program changed it "
        "after Velmora's last save (velmora history " +
        name + " lists the generations, velmora restore " + name + " GEN puts one back)";
    return {{"SaveHistory", -1, -1, -1, message, "image: " + message}};
}

// A one-shot sample has no seam; the others are heard at it every time their loop repeats. Only on request:
// every sample that an import loops over its last tenth would be reported.
std::vector<AnalysisCommands::Finding> AnalysisCommands::CheckLoopSeams(Document& document) const
{
    const auto& image = document.GetViewModel().GetMainDataModel().GetSampleImage();
    std::vector<Finding> findings;
    for (int sampleId = 0; sampleId < static_cast<int>(image.GetSamples().size()); ++sampleId)
    {
        // OfSample may return no value, so that is tested before the seam is read. The comparison
        // is strict: with a threshold of -20, a seam of -18.3 dB is reported and one of exactly
        // -20 dB is not.
        if (const auto seam = Core::Tools::LoopSeam::OfSample(image, sampleId); seam && *seam > seamThreshold)
        {
            const std::string message = "loop seam " + Output::ToFixed(*seam, 1) + " dB may click";
            findings.push_back({"LoopSeam", -1, -1, sampleId, message,
                                stdext::to_utf8(Core::ViewModels::LoopTools::Label(image, sampleId)) + ": " + message});
        }
    }
    return findings;
}

std::vector<AnalysisCommands::Finding> AnalysisCommands::CheckTopKeys(const PairRecords& records)
{
    std::vector<Finding> findings;
    const int count = static_cast<int>(records.GetImage().GetMultisamples().size());
    for (int number = 0; number < count; ++number)
    {
        // The try stands inside the loop so that one faulty multisample does not hide those after
        // it. Each multisample gives at most one finding, because its test ends at the first
        // exception. Errors of other types are not findings and leave the method.
        try
        {
            Core::ViewModels::PairErrorContext::CheckTopKeys(records.GetImage(), number);
        }
        catch (const Tarvenel::ComponentModel::PresentationException& e)
        {
            const std::string message = MessageOf(e);
            findings.push_back({"TopKeyOrder", number, -1, -1, message,
                                "multisample " + std::to_string(number) + ": " + message});
        }
    }
    return findings;
}

std::vector<AnalysisCommands::Finding> AnalysisCommands::CheckImage(const PairRecords& records)
{
    const auto& image = records.GetImage();
    std::vector<Finding> findings;
    // An empty text means the image is consistent. A fault does not end the method: the key maps
    // are examined either way, so both sorts of finding can appear in one report.
    if (const stdext::tstring fault = image.CheckConsistency(); !fault.empty())
    {
        findings.push_back(
            {"Inconsistent", -1, -1, -1, stdext::to_utf8(fault), "image: " + stdext::to_utf8(fault)});
    }
    for (const KeyMapLint::Finding& finding : KeyMapLint::Run(image))
    {
        // The indices are passed on as the lint gives them, and OrNull later turns negative ones
        // into null. Format supplies the text line, while the bare message goes into the JSON.
        findings.push_back({KindName(finding.kind), finding.multisampleIndex, finding.zoneIndex,
                            finding.sampleIndex, stdext::to_utf8(finding.message),
                            stdext::to_utf8(KeyMapLint::Format(finding))});
    }
    return findings;
}

void AnalysisCommands::PrintFindings(const std::vector<Finding>& findings) const
{
    const Output output = session.GetOutput();
    if (!output.IsJson())
    {
        for (const Finding& finding : findings)
        {
            output.PrintLine(finding.line);
        }
        return;
    }
    // The list starts as an explicit array so that a check without findings prints an empty array
    // rather than null.
    Json list = Json::array();
    for (const Finding& finding : findings)
    {
        list.push_back({{"Kind", finding.kind},
                        {"Multisample", OrNull(finding.multisample)},
                        {"Zone", OrNull(finding.zone)},
                        {"Sample", OrNull(finding.sample)},
                        {"Message", finding.message}});
    }
    output.PrintJson({{"Findings", list}});
}

// Collects the JSON list and the text table in one pass over the uses, then prints just one of
// them. A sample that no zone plays is an answer, not a problem, so the status is Success then
// too, unlike in Check.
ExitStatus AnalysisCommands::WhereUsed()
{
    const PairRecords& records = session.OpenRecords(folder);
    const auto sample = records.GetSample(sampleNumber);
    const auto uses = Core::Tools::WhereUsed::Find(records.GetImage(), sampleNumber);
    const Output output = session.GetOutput();
    Json list = Json::array();
    TextTable table({"Multisample", "Name", "Zone", "TopKey"});
    for (const auto& use : uses)
    {
        const auto multisample = records.GetMultisample(use.multisampleIndex);
        const int topKey = records.GetIndex(use.multisampleIndex, use.zoneIndex).GetRecord().GetTopKey();
        const std::string name = Output::ToText(multisample.GetName());
        // The JSON keeps the top key as a plain number; the table shows it through
        // PropertyValue::FormatKey.
        list.push_back({{"Multisample", use.multisampleIndex},
                        {"Name", name},
                        {"Zone", use.zoneIndex},
                        {"TopKey", topKey}});
        table.AddRow({std::to_string(use.multisampleIndex), name, std::to_string(use.zoneIndex),
                      PropertyValue::FormatKey(topKey)});
    }
    if (output.IsJson())
    {
        output.PrintJson(
            {{"SampleId", sampleNumber}, {"Name", Output::ToText(sample.GetName())}, {"Uses", list}});
    }
    else if (uses.empty())
    {
        output.PrintLine("sample " + std::to_string(sampleNumber) + " is played by no zone");
    }
    else
    {
        output.PrintTable(table);
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
