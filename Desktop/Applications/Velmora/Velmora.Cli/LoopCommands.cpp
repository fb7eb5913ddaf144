/*
 * Shows the seam of a sample's loop, or searches for better loops, sets the best and crossfades
 * the data across the seam. Run checks the options, then calls Find and Crossfade in that order
 * within one undo step, so a crossfade works on the loop just set, and commits if the view model
 * was modified. The steps print text as they go but collect JSON in the json field, which Run
 * prints once at the end. The search counts points from the sample's start, while options and
 * output use addresses, so the start is subtracted on the way in and added on the way out.
 */
#include "LoopCommands.h"

#include <algorithm>
#include <utility>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "SeamListing.h"
#include "Tools/LoopSeam.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/LoopTools.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;
using Core::Tools::LoopFinder;
using Core::Tools::LoopSeam;
using Core::ViewModels::LoopTools;
using Json = Output::Json;

const SampleImage& ImageOf(Document& document)
{
    return document.GetViewModel().GetMainDataModel().GetSampleImage();
}

// The reference shows the record as it stands in the document, so old values that are needed after
// an edit must be copied first, as ApplyLoop does.
const SampleImage::Sample& RecordOf(Document& document, int sampleId)
{
    return *ImageOf(document).GetSamples().at(static_cast<std::size_t>(sampleId));
}

std::string Decibels(double value)
{
    return Output::ToFixed(value, 1) + " dB";
}

} // namespace

// The optional fields stay empty unless their option is given, and RequireUsableOptions and Run
// rely on that to tell what was asked for.
LoopCommands::LoopCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* loop = registrar.Add(
        "loop",
        "The seam of sample N's loop (how much its jump differs from the sound's own continuation; lower "
        "is better, above -20 dB it may click); --find searches loops that do not click, --crossfade "
        "smooths the seam in the data. A stereo pair's NAME-L and NAME-R keep the same loop",
        [this] { return Run(); });
    registrar.AddFolder(loop, folder);
    loop->add_option("N", sampleNumber, "The sample")->required();
    loop->add_flag("--find", isFinding,
                   "Search loop starts and ends whose seam is continuous, at whole periods of the "
                   "fundamental when the sound has one, and list the best");
    loop->add_option("--near", near, "With --find: the loop's start near this address")->option_text("ADDRESS");
    // With expected(2) the vector holds either nothing or both S and E, which is why the code
    // below tests only for empty before it reads between[1].
    loop->add_option("--between", between,
                     "With --find: the loop within the addresses S to E (the sample from a fifth of its "
                     "length to its end unless given)")
        ->expected(2)
        ->option_text("S E");
    loop->add_option("--min-length", minimumLengthMilliseconds,
                     "With --find: the shortest loop in milliseconds (100 unless given)")
        ->option_text("MS")
        ->check(CLI::PositiveNumber);
    loop->add_option("--count", count, "With --find: how many loops to list, 1 to 100 (5 unless given)")
        ->option_text("K")
        ->check(CLI::Range(1, 100));
    loop->add_flag("--apply", isApplying, "With --find: set the best loop (LoopAddress and EndAddress)");
    loop->add_option("--crossfade", crossfadeMilliseconds,
                     "Bake an equal-power crossfade of MS milliseconds across the seam into the data: the "
                     "points before the loop's end fade into those before its start")
        ->option_text("MS")
        ->check(CLI::PositiveNumber);
    loop->add_flag("--own-copy", isOwnCopy,
                   "With --crossfade: when other samples play the crossfaded data, give this sample its own "
                   "copy of its data first");
    registrar.AddOutput(loop, outputFolder);
    registrar.AddJson(loop);
}

// Run calls this first, so a combination that makes no sense is refused before the document is
// opened.
void LoopCommands::RequireUsableOptions() const
{
    if (!isFinding && (near || !between.empty() || minimumLengthMilliseconds || isApplying))
    {
        throw CommandError::Usage(L"--near, --between, --min-length and --apply go with --find");
    }
    // Without --apply the search only lists loops, and the crossfade would change the data at the
    // old loop instead of at one of those listed.
    if (isFinding && crossfadeMilliseconds && !isApplying)
    {
        throw CommandError::Usage(L"--crossfade after --find needs --apply: it smooths the loop that is set");
    }
    if (isOwnCopy && !crossfadeMilliseconds)
    {
        throw CommandError::Usage(L"--own-copy goes with --crossfade");
    }
    // Equal addresses pass here; whether a loop fits between them is for the search to find out.
    if (!between.empty() && between[0] > between[1])
    {
        throw CommandError::Usage(L"--between S E needs S at or below E");
    }
}

ExitStatus LoopCommands::Run()
{
    RequireUsableOptions();
    Document& document = session.Open(folder);
    // Refuses a sample that does not exist.
    document.GetSample(sampleNumber);
    // Begins as an empty object, to which Find, ApplyLoop and Crossfade add their own keys.
    json = Json::object();
    // Without a search or a crossfade nothing is edited, so this path needs neither an undo step
    // nor a commit, and SeamListing does the printing.
    if (!isFinding && !crossfadeMilliseconds)
    {
        SeamListing::Show(document, session.GetOutput(), sampleNumber);
        return ExitStatus::Success;
    }
    auto& viewModel = document.GetViewModel();
    {
        // What the command changes is one step of Undo.
        const Core::ViewModels::EditStepScope step(viewModel,
                                                   L"Loop of sample " + std::to_wstring(sampleNumber));
        if (isFinding)
        {
            Find(document, FindSides(document, false));
        }
        if (crossfadeMilliseconds)
        {
            // The sides are looked up again, now with needsSameLoop set, because Find may have
            // changed the loops since the first lookup.
            Crossfade(document, FindSides(document, true));
        }
    }
    // Runs after the block above has closed the undo step. A --find without --apply edits nothing
    // and so gives no reason to commit.
    if (viewModel.IsModified())
    {
        session.Commit(outputFolder);
    }
    // Printed after the commit, so a commit that throws leaves no JSON that reports success.
    if (session.GetOutput().IsJson())
    {
        session.GetOutput().PrintJson(json);
    }
    return ExitStatus::Success;
}

// A side that is left out does not stop the command. The reason goes to the error output, where it
// cannot mix with the JSON.
LoopTools::Sides LoopCommands::FindSides(Document& document, bool needsSameLoop) const
{
    LoopTools::Sides sides = LoopTools::FindSides(ImageOf(document), sampleNumber, needsSameLoop);
    if (!sides.leftOut.empty())
    {
        session.GetTerminal().GetErrors() << ErrorReport::FormatLine(L"warning: " + sides.leftOut, {}) << '\n';
    }
    return sides;
}

// Turns the options into a search in points from the sample's start. Ranges are checked as
// addresses first, so the messages can name the addresses the user typed.
LoopFinder::Search LoopCommands::MakeSearch(Document& document, const LoopTools::Sides& sides) const
{
    const SampleImage::Sample& record = RecordOf(document, sampleNumber);
    const std::uint32_t start = record.GetStartAddress();
    const std::wstring within = L" within sample " + std::to_wstring(sampleNumber) + L" (" +
                                std::to_wstring(start) + L" to " + std::to_wstring(record.GetEndAddress()) + L")";
    std::optional<std::pair<std::size_t, std::size_t>> stretch;
    if (!between.empty())
    {
        // Must come before the subtraction below: the addresses are unsigned, and an S below the
        // start would wrap round to a huge offset.
        if (between[0] < start || between[1] > record.GetEndAddress())
        {
            throw CommandError::Failure(L"--between S E must lie" + within);
        }
        // For a sample that starts at 10000, --between 12000 15000 becomes the stretch 2000 to
        // 5000.
        stretch = {between[0] - start, between[1] - start};
    }
    // Needs at least one sound in sides. An empty stretch leaves the choice of first and last to
    // LoopTools.
    LoopFinder::Search search = LoopTools::MakeSearch(ImageOf(document), sampleNumber, sides.sounds.front().size(),
                                                      stretch);
    search.count = count;
    if (near)
    {
        // Tested only now because the stretch is known once MakeSearch has set first and last.
        // With a start of 10000 and a stretch of 2000 to 5000, addresses from 12000 to 15000 are
        // accepted, both ends included.
        if (*near < start + search.first || *near > start + search.last)
        {
            throw CommandError::Failure(L"--near must lie in the stretch searched" + within);
        }
        search.near = *near - start;
    }
    if (minimumLengthMilliseconds)
    {
        // Keeps a very short time from asking for a loop of no points: 0.01 ms at 48000 Hz is only
        // 0.48 points.
        search.minimumLength =
            std::max<std::size_t>(1, LoopTools::ToPoints(*minimumLengthMilliseconds, search.samplingRate));
    }
    return search;
}

void LoopCommands::Find(Document& document, const LoopTools::Sides& sides)
{
    const LoopFinder::Search search = MakeSearch(document, sides);
    // Measured before ApplyLoop can change the loop, since it is printed as the seam of the loop
    // as it is now.
    const double was = LoopTools::GetCurrentSeam(ImageOf(document), sampleNumber, sides.sounds);
    const LoopFinder::Result result = LoopFinder::Find(sides.sounds, search);
    const std::uint32_t start = RecordOf(document, sampleNumber).GetStartAddress();
    // PrintCandidates and ApplyLoop both read candidates.front(), so an empty result has to end
    // here. The throw also skips a crossfade that was asked for.
    if (result.candidates.empty())
    {
        throw CommandError::Failure(L"sample " + std::to_wstring(sampleNumber) + L": no loop of " +
                                    std::to_wstring(search.minimumLength) + L" points or more fits between " +
                                    std::to_wstring(start + search.first) + L" and " +
                                    std::to_wstring(start + search.last));
    }
    PrintCandidates(result, start, was);
    if (isApplying)
    {
        // The first candidate is the one listed as rank 1, so what is set is what the user sees at
        // the top.
        ApplyLoop(document, sides, result.candidates.front());
    }
}

void LoopCommands::PrintCandidates(const LoopFinder::Result& result, std::uint32_t start, double was)
{
    const Output output = session.GetOutput();
    Json candidates = Json::array();
    TextTable table({"Rank", "LoopAddress", "EndAddress", "Length", "Periods", "Seam"});
    int rank = 1;
    for (const LoopFinder::Candidate& candidate : result.candidates)
    {
        // Without a fundamental the 0.0 is only a filler: the JSON gets null and the table "-".
        // With one, a loop of 1200 points and a period of 160 show 7.50 periods.
        const double periods =
            result.period ? static_cast<double>(candidate.GetLength()) / *result.period : 0.0;
        candidates.push_back({{"LoopAddress", start + candidate.loop},
                              {"EndAddress", start + candidate.end},
                              {"Length", candidate.GetLength()},
                              {"Periods", result.period ? Json(periods) : Json()},
                              {"Seam", candidate.decibels}});
        table.AddRow({std::to_string(rank++), std::to_string(start + candidate.loop),
                      std::to_string(start + candidate.end), std::to_string(candidate.GetLength()),
                      result.period ? Output::ToFixed(periods, 2) : "-", Decibels(candidate.decibels)});
    }
    const double best = result.candidates.front().decibels;
    // Lower decibels are better, so the best candidate alone decides: if it is above the limit,
    // the result does not count as seamless.
    const bool isSeamless = best <= LoopSeam::DefaultClickDecibels;
    if (output.IsJson())
    {
        json["Period"] = result.period ? Json(*result.period) : Json();
        json["CurrentSeam"] = was;
        json["Candidates"] = candidates;
        json["Seamless"] = isSeamless;
        return;
    }
    output.PrintLine((result.period ? "fundamental period " + Output::ToFixed(*result.period, 2) + " points"
                                    : std::string("no fundamental")) +
                     "; the loop now: seam " + Decibels(was));
    output.PrintTable(table);
    if (!isSeamless)
    {
        output.PrintLine("no seamless loop: the best seam is " + Decibels(best) +
                         "; loop --crossfade MS smooths it");
    }
}

void LoopCommands::ApplyLoop(Document& document, const LoopTools::Sides& sides, const LoopFinder::Candidate& best)
{
    // Copied before the edit, because the records hold the new addresses afterwards. The entries
    // follow the order of sides.samples, so before[i] belongs to samples[i] in the loop below.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> before;
    for (const int sampleId : sides.samples)
    {
        before.emplace_back(RecordOf(document, sampleId).GetLoopAddress(), RecordOf(document, sampleId).GetEndAddress());
    }
    LoopTools::ApplyLoop(document.GetViewModel(), sides.samples, best);
    Json applied = Json::array();
    for (std::size_t i = 0; i < sides.samples.size(); ++i)
    {
        const int sampleId = sides.samples[i];
        // Read after the edit, so the output reports the addresses the record now holds and not
        // those of the candidate.
        const SampleImage::Sample& record = RecordOf(document, sampleId);
        applied.push_back({{"SampleId", sampleId},
                           {"LoopAddress", record.GetLoopAddress()},
                           {"EndAddress", record.GetEndAddress()}});
        if (!session.GetOutput().IsJson())
        {
            session.GetOutput().PrintLine(
                Output::ToText(LoopTools::Label(ImageOf(document), sampleId)) + ": LoopAddress " +
                std::to_string(before[i].first) + " -> " + std::to_string(record.GetLoopAddress()) +
                ", EndAddress " + std::to_string(before[i].second) + " -> " +
                std::to_string(record.GetEndAddress()) +
                (record.GetOneShot() ? " (it plays one-shot: set OneShot false to hear the loop)" : ""));
        }
    }
    json["Applied"] = applied;
}

// Works on the loop the records hold now, with one length in points for all sides. Shared data is
// looked for before anything is changed.
void LoopCommands::Crossfade(Document& document, const LoopTools::Sides& sides)
{
    const SampleImage& image = ImageOf(document);
    const std::size_t points = LoopTools::GetCrossfadePoints(image, sides.samples, *crossfadeMilliseconds);
    const std::vector<LoopTools::SharedData> shared = LoopTools::FindSharedData(image, sides.samples, points);
    // Changing data that other samples play would change their sound too, so it takes --own-copy
    // to go on. The throw leaves Run before Commit, so a loop just set by --apply is not committed
    // either.
    if (!shared.empty() && !isOwnCopy)
    {
        throw CommandError::Failure(LoopTools::Describe(image, shared.front()) +
                                    L"; --own-copy gives it its own copy of its data first (" +
                                    std::to_wstring(LoopTools::GetOwnCopySize(image, shared.front().sampleId)) +
                                    L" bytes)");
    }
    // Filled by the call below with the samples that were given their own copy; the loop after it
    // reports where each one starts now.
    std::vector<int> separated;
    const std::vector<LoopTools::Crossfaded> crossfaded =
        LoopTools::Crossfade(document.GetViewModel(), sides.samples, points, separated);
    const Output output = session.GetOutput();
    Json results = Json::array();
    for (const int sampleId : separated)
    {
        if (!output.IsJson())
        {
            output.PrintLine(Output::ToText(LoopTools::Label(image, sampleId)) + ": its own copy of its data, " +
                             std::to_string(LoopTools::GetOwnCopySize(image, sampleId)) + " bytes, now at " +
                             std::to_string(RecordOf(document, sampleId).GetStartAddress()));
        }
    }
    // One result for each side, with the seam before and after, so the effect can be judged for
    // left and right separately.
    for (const LoopTools::Crossfaded& side : crossfaded)
    {
        results.push_back({{"SampleId", side.sampleId},
                           {"FirstAddress", side.first},
                           {"EndAddress", side.end},
                           {"SeamBefore", side.seamBefore},
                           {"Seam", side.seam}});
        if (!output.IsJson())
        {
            output.PrintLine(Output::ToText(LoopTools::Label(image, side.sampleId)) + ": crossfaded " +
                             std::to_string(points) + " points, " + std::to_string(side.first) + " to " +
                             std::to_string(side.end) + ": seam " + Decibels(side.seamBefore) + " -> " +
                             Decibels(side.seam));
        }
    }
    json["Crossfaded"] = results;
}

} // namespace Velmora::Cli
