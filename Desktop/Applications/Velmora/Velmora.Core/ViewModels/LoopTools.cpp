/*
 * Finds, sets and smooths the loop of a sample, together with the other side of its stereo pair
 * where the two match. FindSides gives the sample ids and decoded sounds that the other methods
 * take, with the requested sample first. For a new loop, MakeSearch sets the limits of the search
 * and ApplyLoop stores the candidate chosen. For a crossfade, GetCrossfadePoints checks the
 * length, FindSharedData and Describe tell which other samples would be changed, and Crossfade
 * does the work. End addresses are inclusive throughout, which explains the additions and
 * subtractions of 1.
 */
#include "ViewModels/LoopTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/DecodedSample.h"
#include "Tools/LoopCrossfade.h"
#include "Tools/LoopSeam.h"
#include "Tools/StereoPair.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using DataModels::SampleImage;
using Tarvenel::ComponentModel::PresentationException;
using Tools::DecodedSample;
using Tools::LoopCrossfade;
using Tools::LoopFinder;

// Without a stretch the search leaves out the first fifth of the sample, where the attack is.
constexpr std::size_t AttackFifths = 5;
// An upper limit on the minimum loop length: MakeSearch lowers it for short stretches.
constexpr double DefaultMinimumLengthMilliseconds = 100.0;

const SampleImage::Sample& RecordOf(const SampleImage& image, int sampleId)
{
    return *image.GetSamples().at(static_cast<std::size_t>(sampleId));
}

std::wstring Milliseconds(double value)
{
    char text[32];
    // One decimal, where std::to_wstring would print six: 12.5 becomes "12.5 ms".
    std::snprintf(text, sizeof text, "%.1f", value);
    return stdext::from_utf8(text) + L" ms";
}

} // namespace

stdext::tstring LoopTools::Label(const SampleImage& image, int sampleId)
{
    return L"sample " + std::to_wstring(sampleId) + L" " + TrimName(RecordOf(image, sampleId).GetName());
}

std::size_t LoopTools::ToPoints(double milliseconds, double samplingRate)
{
    // Rounds to the nearest point: 10 ms at 44100 Hz is 441 points. A negative time gives 0, since
    // a cast to the unsigned type would make it huge.
    return static_cast<std::size_t>(std::max(0L, std::lround(milliseconds * samplingRate / 1000.0)));
}

LoopTools::Sides LoopTools::FindSides(const SampleImage& image, int sampleId, bool needsSameLoop)
{
    // The requested sample goes in first and is there even without a partner. Later methods rely
    // on this when they call front() on the list.
    Sides sides{{sampleId}, {}, {}};
    sides.sounds.push_back(DecodedSample::Decode(image, sampleId));
    const auto partner = Tools::StereoPair::FindSamplePartner(image, sampleId);
    if (!partner)
    {
        return sides;
    }
    const SampleImage::Sample& own = RecordOf(image, sampleId);
    const SampleImage::Sample& other = RecordOf(image, *partner);
    // The two sides lie at different addresses, so they are compared by distance from their own
    // start: 1000 to 1999 and 5000 to 5999 are both 999 and count as equally long. The signed type
    // keeps a loop address before the start negative instead of wrapping.
    const auto offset = [](const SampleImage::Sample& record, std::uint32_t address)
    { return static_cast<std::int64_t>(address) - record.GetStartAddress(); };
    const bool isAsLong = offset(own, own.GetEndAddress()) == offset(other, other.GetEndAddress());
    const bool loopsAlike = offset(own, own.GetLoopAddress()) == offset(other, other.GetLoopAddress());
    // A search sets a new loop on both sides, so only the lengths must match; a crossfade works on
    // the loops already there, so those must match too.
    if (isAsLong && (loopsAlike || !needsSameLoop))
    {
        sides.samples.push_back(*partner);
        sides.sounds.push_back(DecodedSample::Decode(image, *partner));
        return sides;
    }
    // The length is named first: when both the length and the loop differ, the message says only
    // that the partner is not as long.
    sides.leftOut = Label(image, *partner) + L", the other side of the pair, " +
                    (isAsLong ? L"loops elsewhere" : L"is not as long") + L": only sample " +
                    std::to_wstring(sampleId) + L" is searched and changed";
    return sides;
}

double LoopTools::GetCurrentSeam(const SampleImage& image, int sampleId,
                                 const std::vector<std::vector<float>>& sounds)
{
    const SampleImage::Sample& record = RecordOf(image, sampleId);
    // A loop address outside the sample is moved to its nearest edge, so the subtraction below
    // cannot wrap. The sounds must start at the sample's first point and must not be empty,
    // because the last index comes from the first of them.
    const std::uint32_t loop =
        std::clamp(record.GetLoopAddress(), record.GetStartAddress(), record.GetEndAddress());
    return Tools::LoopSeam::Score(sounds, loop - record.GetStartAddress(), sounds.front().size() - 1,
                                  Tools::LoopSeam::WindowPoints(DecodedSample::SamplingRate(image, sampleId)));
}

LoopFinder::Search LoopTools::MakeSearch(const SampleImage& image, int sampleId, std::size_t size,
                                         std::optional<std::pair<std::size_t, std::size_t>> stretch)
{
    LoopFinder::Search search;
    search.samplingRate = DecodedSample::SamplingRate(image, sampleId);
    // A sample of 50000 points is searched from point 10000 to point 49999 by default. The size
    // must be at least 1, or size - 1 wraps.
    std::tie(search.first, search.last) = stretch.value_or(std::pair{size / AttackFifths, size - 1});
    const std::size_t points = search.last - search.first + 1;
    // At 44100 Hz, 100 ms is 4410 points. A stretch of 40000 points keeps that minimum, while one
    // of 3000 points lowers it to 1500, so that a loop can still fit. The outer limit of 1 covers
    // a stretch of a single point, whose half is 0.
    search.minimumLength = std::max<std::size_t>(
        1, std::min(ToPoints(DefaultMinimumLengthMilliseconds, search.samplingRate), points / 2));
    return search;
}

void LoopTools::ApplyLoop(MainWindowViewModel& viewModel, const std::vector<int>& samples,
                          const LoopFinder::Candidate& candidate)
{
    // Groups the changes of all sides into one step. It is named after the first sample, so the
    // list must not be empty.
    const EditStepScope step(viewModel, L"Loop of sample " + std::to_wstring(samples.front()));
    for (const int sampleId : samples)
    {
        SampleViewModel& row = *viewModel.GetSamples()[sampleId];
        const std::uint32_t start = row.GetStartAddress();
        // The end first: a loop beyond the old end would be clamped to it.
        row.SetEndAddress(static_cast<std::uint32_t>(start + candidate.end));
        row.SetLoopAddress(static_cast<std::uint32_t>(start + candidate.loop));
    }
}

std::size_t LoopTools::GetCrossfadePoints(const SampleImage& image, const std::vector<int>& samples,
                                          double milliseconds)
{
    // The first side's rate sets the length for every side, so that a pair is crossfaded over the
    // same number of points.
    const std::size_t points = ToPoints(milliseconds, DecodedSample::SamplingRate(image, samples.front()));
    // Rounding can leave nothing: 0.01 ms at 44100 Hz is 0.441 of a point, which becomes 0.
    if (points == 0)
    {
        throw PresentationException(L"a crossfade of " + Milliseconds(milliseconds) +
                                    L" is shorter than one point of the sample");
    }
    // Every side is checked before a length is returned, so a crossfade that only one side allows
    // is refused for both.
    for (const int sampleId : samples)
    {
        const std::size_t most = LoopCrossfade::GetMaximumPoints(RecordOf(image, sampleId));
        if (points > most)
        {
            throw PresentationException(L"a crossfade of " + Milliseconds(milliseconds) + L" is " +
                                        std::to_wstring(points) + L" points; the loop of " +
                                        Label(image, sampleId) + L" allows " + std::to_wstring(most) +
                                        L" (no more than the loop's length and the points before its start)");
        }
    }
    return points;
}

std::vector<LoopTools::SharedData> LoopTools::FindSharedData(const SampleImage& image,
                                                             const std::vector<int>& samples, std::size_t points)
{
    std::vector<SharedData> shared;
    for (const int sampleId : samples)
    {
        const std::uint32_t end = RecordOf(image, sampleId).GetEndAddress();
        // The changed range is the last points of the sample: with the end at 199 and 100 points
        // it runs from 100 to 199. The length should come from GetCrossfadePoints, since a longer
        // one could reach back past the sample's start.
        const auto first = static_cast<std::uint32_t>(end + 1 - points);
        std::vector<int> sharers = LoopCrossfade::FindSharers(image, sampleId, first, end);
        if (!sharers.empty())
        {
            shared.push_back({sampleId, first, end, std::move(sharers)});
        }
    }
    return shared;
}

stdext::tstring LoopTools::Describe(const SampleImage& image, const SharedData& shared)
{
    std::wstring names;
    for (const int sharer : shared.sharers)
    {
        names += (names.empty() ? L"" : L", ") + Label(image, sharer);
    }
    return L"the crossfade changes addresses " + std::to_wstring(shared.first) + L" to " +
           std::to_wstring(shared.last) + L" of " + Label(image, shared.sampleId) + L", which " + names +
           L" also play";
}

std::uint32_t LoopTools::GetOwnCopySize(const SampleImage& image, int sampleId)
{
    const SampleImage::Sample& record = RecordOf(image, sampleId);
    // Both ends count: addresses 100 to 199 take 100 bytes.
    return record.GetEndAddress() - record.GetStartAddress() + 1;
}

std::vector<LoopTools::Crossfaded> LoopTools::Crossfade(MainWindowViewModel& viewModel,
                                                        const std::vector<int>& samples, std::size_t points,
                                                        std::vector<int>& separated)
{
    // A reference, not a copy, so every read below sees the changes made so far.
    const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
    const EditStepScope step(viewModel, L"Crossfade the loop of sample " + std::to_wstring(samples.front()));
    for (const SharedData& shared : FindSharedData(image, samples, points))
    {
        const std::uint32_t needed = GetOwnCopySize(image, shared.sampleId);
        // Worked out again for each sample, so that space taken by an earlier copy is counted.
        const std::uint32_t free = SampleImage::DataAreaSize - image.GetActualSampleDataSize();
        if (needed > free)
        {
            throw PresentationException(Label(image, shared.sampleId) + L" needs " + std::to_wstring(needed) +
                                        L" bytes for its own copy of its data, and " + std::to_wstring(free) +
                                        L" are free (compact frees the data that no sample plays)");
        }
        viewModel.SeparateSampleData(shared.sampleId);
        // Noted straight after each copy, so the caller's list is right even if a later sample
        // does not fit and throws.
        separated.push_back(shared.sampleId);
    }
    std::vector<Crossfaded> crossfaded;
    for (const int sampleId : samples)
    {
        // Measured before the data changes, and on this side alone, so it can differ from a seam
        // measured over both sides together.
        const double before = GetCurrentSeam(image, sampleId, {DecodedSample::Decode(image, sampleId)});
        // Bake only reads the image and returns the new bytes with their address; the view model
        // then puts them in. This comes after the separation above, so the address lies in the
        // sample's own copy.
        const LoopCrossfade::Region region = LoopCrossfade::Bake(image, sampleId, points);
        viewModel.ReplaceSampleData(region.address, region.bytes,
                                    L"Crossfade the loop of sample " + std::to_wstring(sampleId));
        // The sample is decoded a second time here, so the last value is the seam after the
        // crossfade.
        crossfaded.push_back({sampleId, region.address, RecordOf(image, sampleId).GetEndAddress(), before,
                              GetCurrentSeam(image, sampleId, {DecodedSample::Decode(image, sampleId)})});
    }
    return crossfaded;
}

} // namespace Velmora::Core::ViewModels
