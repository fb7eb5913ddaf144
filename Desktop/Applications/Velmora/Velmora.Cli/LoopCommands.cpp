#include "LoopCommands.h"

#include <algorithm>
#include <cmath>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "SeamListing.h"
#include "Tools/DecodedSample.h"
#include "Tools/LoopCrossfade.h"
#include "Tools/StereoPair.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;
using Core::Tools::DecodedSample;
using Core::Tools::LoopCrossfade;
using Core::Tools::LoopFinder;
using Core::Tools::LoopSeam;
using Json = Output::Json;

// Without --between the search leaves out the first fifth of the sample, where the attack is.
constexpr std::size_t AttackFifths = 5;
constexpr double DefaultMinimumLengthMilliseconds = 100.0;

const SampleImage& ImageOf(Document& document)
{
    return document.GetViewModel().GetMainDataModel().GetSampleImage();
}

const SampleImage::Sample& RecordOf(Document& document, int sampleId)
{
    return *ImageOf(document).GetSamples().at(static_cast<std::size_t>(sampleId));
}

std::size_t PointsOf(double milliseconds, double samplingRate)
{
    return static_cast<std::size_t>(std::max(0L, std::lround(milliseconds * samplingRate / 1000.0)));
}

std::string Decibels(double value)
{
    return Output::ToFixed(value, 1) + " dB";
}

// The seam of the loop the sides have now, measured over both sides together; a one-shot sample's too.
double CurrentSeam(Document& document, int sampleId, const std::vector<std::vector<float>>& sounds)
{
    const SampleImage::Sample& record = RecordOf(document, sampleId);
    const std::uint32_t loop =
        std::clamp(record.GetLoopAddress(), record.GetStartAddress(), record.GetEndAddress());
    return LoopSeam::Score(sounds, loop - record.GetStartAddress(), sounds.front().size() - 1,
                           LoopSeam::WindowPoints(DecodedSample::SamplingRate(ImageOf(document), sampleId)));
}

} // namespace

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

void LoopCommands::RequireUsableOptions() const
{
    if (!isFinding && (near || !between.empty() || minimumLengthMilliseconds || isApplying))
    {
        throw CommandError::Usage(L"--near, --between, --min-length and --apply go with --find");
    }
    if (isFinding && crossfadeMilliseconds && !isApplying)
    {
        throw CommandError::Usage(L"--crossfade after --find needs --apply: it smooths the loop that is set");
    }
    if (isOwnCopy && !crossfadeMilliseconds)
    {
        throw CommandError::Usage(L"--own-copy goes with --crossfade");
    }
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
    json = Json::object();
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
            Crossfade(document, FindSides(document, true));
        }
    }
    if (viewModel.IsModified())
    {
        session.Commit(outputFolder);
    }
    if (session.GetOutput().IsJson())
    {
        session.GetOutput().PrintJson(json);
    }
    return ExitStatus::Success;
}

LoopCommands::Sides LoopCommands::FindSides(Document& document, bool needsSameLoop) const
{
    const SampleImage& image = ImageOf(document);
    Sides sides{{sampleNumber}, {}};
    sides.sounds.push_back(DecodedSample::Decode(image, sampleNumber));
    const auto partner = Core::Tools::StereoPair::FindSamplePartner(image, sampleNumber);
    if (!partner)
    {
        return sides;
    }
    const SampleImage::Sample& own = RecordOf(document, sampleNumber);
    const SampleImage::Sample& other = RecordOf(document, *partner);
    const auto offset = [](const SampleImage::Sample& record, std::uint32_t address)
    { return static_cast<std::int64_t>(address) - record.GetStartAddress(); };
    const bool isAsLong = offset(own, own.GetEndAddress()) == offset(other, other.GetEndAddress());
    const bool loopsAlike = offset(own, own.GetLoopAddress()) == offset(other, other.GetLoopAddress());
    if (isAsLong && (loopsAlike || !needsSameLoop))
    {
        sides.samples.push_back(*partner);
        sides.sounds.push_back(DecodedSample::Decode(image, *partner));
        return sides;
    }
    session.GetTerminal().GetErrors()
        << ErrorReport::FormatLine(L"warning: " + SeamListing::Label(image, *partner) +
                                       L", the other side of the pair, " +
                                       (isAsLong ? L"loops elsewhere" : L"is not as long") +
                                       L": only sample " + std::to_wstring(sampleNumber) + L" is searched and changed",
                                   {})
        << '\n';
    return sides;
}

LoopFinder::Search LoopCommands::MakeSearch(Document& document, const Sides& sides) const
{
    const SampleImage::Sample& record = RecordOf(document, sampleNumber);
    const std::uint32_t start = record.GetStartAddress();
    const std::size_t size = sides.sounds.front().size();
    LoopFinder::Search search;
    search.samplingRate = DecodedSample::SamplingRate(ImageOf(document), sampleNumber);
    search.count = count;
    search.first = size / AttackFifths;
    search.last = size - 1;
    const std::wstring within = L" within sample " + std::to_wstring(sampleNumber) + L" (" +
                                std::to_wstring(start) + L" to " + std::to_wstring(record.GetEndAddress()) + L")";
    if (!between.empty())
    {
        if (between[0] < start || between[1] > record.GetEndAddress())
        {
            throw CommandError::Failure(L"--between S E must lie" + within);
        }
        search.first = between[0] - start;
        search.last = between[1] - start;
    }
    if (near)
    {
        if (*near < start + search.first || *near > start + search.last)
        {
            throw CommandError::Failure(L"--near must lie in the stretch searched" + within);
        }
        search.near = *near - start;
    }
    const std::size_t stretch = search.last - search.first + 1;
    search.minimumLength =
        minimumLengthMilliseconds
            ? PointsOf(*minimumLengthMilliseconds, search.samplingRate)
            : std::min(PointsOf(DefaultMinimumLengthMilliseconds, search.samplingRate), stretch / 2);
    search.minimumLength = std::max<std::size_t>(1, search.minimumLength);
    return search;
}

void LoopCommands::Find(Document& document, const Sides& sides)
{
    const LoopFinder::Search search = MakeSearch(document, sides);
    const double was = CurrentSeam(document, sampleNumber, sides.sounds);
    const LoopFinder::Result result = LoopFinder::Find(sides.sounds, search);
    const std::uint32_t start = RecordOf(document, sampleNumber).GetStartAddress();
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

void LoopCommands::ApplyLoop(Document& document, const Sides& sides, const LoopFinder::Candidate& best)
{
    Json applied = Json::array();
    for (const int sampleId : sides.samples)
    {
        auto& row = document.GetSample(sampleId);
        const std::uint32_t loop = row.GetLoopAddress();
        const std::uint32_t end = row.GetEndAddress();
        const std::uint32_t start = row.GetStartAddress();
        // The end first: a loop beyond the old end would be clamped to it.
        row.SetEndAddress(static_cast<std::uint32_t>(start + best.end));
        row.SetLoopAddress(static_cast<std::uint32_t>(start + best.loop));
        applied.push_back(
            {{"SampleId", sampleId}, {"LoopAddress", row.GetLoopAddress()}, {"EndAddress", row.GetEndAddress()}});
        if (!session.GetOutput().IsJson())
        {
            session.GetOutput().PrintLine(
                Output::ToText(SeamListing::Label(ImageOf(document), sampleId)) + ": LoopAddress " +
                std::to_string(loop) + " -> " + std::to_string(row.GetLoopAddress()) + ", EndAddress " +
                std::to_string(end) + " -> " + std::to_string(row.GetEndAddress()) +
                (row.GetOneShot() ? " (it plays one-shot: set OneShot false to hear the loop)" : ""));
        }
    }
    json["Applied"] = applied;
}

void LoopCommands::Crossfade(Document& document, const Sides& sides)
{
    const SampleImage& image = ImageOf(document);
    const double rate = DecodedSample::SamplingRate(image, sampleNumber);
    const std::size_t points = PointsOf(*crossfadeMilliseconds, rate);
    if (points == 0)
    {
        throw CommandError::Usage(L"--crossfade is shorter than one point of the sample");
    }
    for (const int sampleId : sides.samples)
    {
        const std::size_t most = LoopCrossfade::GetMaximumPoints(RecordOf(document, sampleId));
        if (points > most)
        {
            throw CommandError::Failure(
                L"a crossfade of " + stdext::from_utf8(Output::ToFixed(*crossfadeMilliseconds, 1)) +
                L" ms is " + std::to_wstring(points) + L" points; the loop of " +
                SeamListing::Label(image, sampleId) + L" allows " + std::to_wstring(most) +
                L" (no more than the loop's length and the points before its start)");
        }
    }
    for (const int sampleId : sides.samples)
    {
        const std::uint32_t end = RecordOf(document, sampleId).GetEndAddress();
        SeparateIfShared(document, sampleId, static_cast<std::uint32_t>(end + 1 - points), end);
    }
    Json crossfaded = Json::array();
    for (const int sampleId : sides.samples)
    {
        const double before = CurrentSeam(document, sampleId, {DecodedSample::Decode(image, sampleId)});
        const LoopCrossfade::Region region = LoopCrossfade::Bake(image, sampleId, points);
        document.GetViewModel().ReplaceSampleData(region.address, region.bytes,
                                                  L"Crossfade the loop of sample " + std::to_wstring(sampleId));
        const double after = CurrentSeam(document, sampleId, {DecodedSample::Decode(image, sampleId)});
        const std::uint32_t end = RecordOf(document, sampleId).GetEndAddress();
        crossfaded.push_back({{"SampleId", sampleId},
                              {"FirstAddress", region.address},
                              {"EndAddress", end},
                              {"SeamBefore", before},
                              {"Seam", after}});
        if (!session.GetOutput().IsJson())
        {
            session.GetOutput().PrintLine(Output::ToText(SeamListing::Label(image, sampleId)) + ": crossfaded " +
                                          std::to_string(points) + " points, " + std::to_string(region.address) +
                                          " to " + std::to_string(end) + ": seam " + Decibels(before) + " -> " +
                                          Decibels(after));
        }
    }
    json["Crossfaded"] = crossfaded;
}

void LoopCommands::SeparateIfShared(Document& document, int sampleId, std::uint32_t first, std::uint32_t last)
{
    const SampleImage& image = ImageOf(document);
    const std::vector<int> sharers = LoopCrossfade::FindSharers(image, sampleId, first, last);
    if (sharers.empty())
    {
        return;
    }
    const SampleImage::Sample& record = RecordOf(document, sampleId);
    const std::uint32_t needed = record.GetEndAddress() - record.GetStartAddress() + 1;
    std::wstring names;
    for (const int sharer : sharers)
    {
        names += (names.empty() ? L"" : L", ") + SeamListing::Label(image, sharer);
    }
    const std::wstring label = SeamListing::Label(image, sampleId);
    if (!isOwnCopy)
    {
        throw CommandError::Failure(L"the crossfade changes addresses " + std::to_wstring(first) + L" to " +
                                    std::to_wstring(last) + L" of " + label + L", which " + names +
                                    L" also play; --own-copy gives it its own copy of its data first (" +
                                    std::to_wstring(needed) + L" bytes)");
    }
    const std::uint32_t free = SampleImage::DataAreaSize - image.GetActualSampleDataSize();
    if (needed > free)
    {
        throw CommandError::Failure(label + L" needs " + std::to_wstring(needed) +
                                    L" bytes for its own copy of its data, and " + std::to_wstring(free) +
                                    L" are free (compact frees the data that no sample plays)");
    }
    document.GetViewModel().SeparateSampleData(sampleId);
    if (!session.GetOutput().IsJson())
    {
        session.GetOutput().PrintLine(Output::ToText(label) + ": its own copy of its data, " +
                                      std::to_string(needed) + " bytes, now at " +
                                      std::to_string(RecordOf(document, sampleId).GetStartAddress()));
    }
}

} // namespace Velmora::Cli
