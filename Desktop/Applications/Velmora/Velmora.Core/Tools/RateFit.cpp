/*
 * Looks for one loss limit, shared by all files, at which their resampled points fit the free
 * sample memory. The constructor first makes a plan with each file at index 0, its own rate, to
 * learn the free byte count. It then tries the losses that occur, smallest first, through
 * ChooseWithin and CountBytes, and lets GiveBackRate spend what room is left. The final plan is
 * built again from the choices, so it must come after every change to them.
 */
#include "Tools/RateFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace Velmora::Core::Tools
{
namespace
{

constexpr std::array<double, 8> StandardRates{96000.0, 88200.0, 48000.0, 44100.0,
                                              32000.0, 24000.0, 22050.0, 16000.0};

// A silent file loses nothing.
double LossOf(const RateFit::Rate& rate)
{
    // NaN has no order and would break the sort and the comparisons below, so it becomes the
    // smallest loss there is.
    return std::isnan(rate.lossDecibels) ? -std::numeric_limits<double>::infinity() : rate.lossDecibels;
}

std::uint64_t BytesOf(const RateFit::File& file, std::size_t choice)
{
    ImportPlan::File atRate = file.file;
    atRate.pointCount = file.rates[choice].pointCount;
    return ImportPlan::CountBytes(atRate);
}

} // namespace

// The members are initialised in the order they are declared, so the choices are ready, all 0,
// when MakePlan reads them.
RateFit::RateFit(std::span<const File> files, std::uint64_t actualSampleDataSize)
    : choices(files.size(), 0), plan(MakePlan(files, choices, actualSampleDataSize)),
      worstLoss(-std::numeric_limits<double>::infinity())
{
    const std::uint64_t freeByteCount = plan.GetFreeByteCount();
    std::vector<double> losses;
    for (const File& file : files)
    {
        for (const Rate& rate : file.rates)
        {
            losses.push_back(LossOf(rate));
        }
    }
    std::sort(losses.begin(), losses.end());
    // With losses of -60, -40 and -20 dB, the limits are tried in that order. A higher limit
    // allows lower rates and fewer bytes, so the first that fits has the smallest worst loss.
    losses.erase(std::unique(losses.begin(), losses.end()), losses.end());
    const auto fitting = std::find_if(
        losses.begin(), losses.end(),
        [&](double loss) { return CountBytes(files, ChooseWithin(files, loss)) <= freeByteCount; });
    if (fitting == losses.end())
    {
        // Nothing fits: the plan shows the lowest rates and what they lack.
        choices = ChooseWithin(files, std::numeric_limits<double>::infinity());
        // Taking the smaller of the two keeps the unsigned difference from wrapping: 500 bytes
        // needed with 300 free gives 200. When no file has rates, the list of losses is empty and
        // this branch gives 0.
        missingByteCount = CountBytes(files, choices) - std::min(CountBytes(files, choices), freeByteCount);
    }
    else
    {
        choices = ChooseWithin(files, *fitting);
        GiveBackRate(files, freeByteCount);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (!files[i].rates.empty())
        {
            worstLoss = std::max(worstLoss, LossOf(files[i].rates[choices[i]]));
        }
    }
    plan = MakePlan(files, choices, actualSampleDataSize);
}

std::vector<double> RateFit::GetLadder(double ownRate)
{
    std::vector<double> ladder{ownRate};
    // The own rate stays first and the rest keep their falling order: 44100 gives 44100, 32000,
    // 24000, 22050, 16000.
    std::copy_if(StandardRates.begin(), StandardRates.end(), std::back_inserter(ladder),
                 [ownRate](double rate) { return rate < ownRate; });
    return ladder;
}

// The lowest rate of each file that loses no more than the loss: losses grow and sizes shrink down a ladder.
std::vector<std::size_t> RateFit::ChooseWithin(std::span<const File> files, double loss)
{
    std::vector<std::size_t> chosen(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        for (std::size_t j = 0; j < files[i].rates.size(); ++j)
        {
            // Later matches overwrite earlier ones. For losses of -60, -45 and -20 dB and a limit
            // of -40, index 1 is chosen; with no match, index 0 stays.
            if (LossOf(files[i].rates[j]) <= loss)
            {
                chosen[i] = j;
            }
        }
    }
    return chosen;
}

std::uint64_t RateFit::CountBytes(std::span<const File> files, const std::vector<std::size_t>& chosen)
{
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        total += files[i].rates.empty() ? 0 : BytesOf(files[i], chosen[i]);
    }
    return total;
}

// One step up a ladder at a time, for the file that loses most among those whose step still fits.
void RateFit::GiveBackRate(std::span<const File> files, std::uint64_t freeByteCount)
{
    // Must be called only with choices that fit, or this unsigned subtraction wraps.
    std::uint64_t room = freeByteCount - CountBytes(files, choices);
    while (true)
    {
        std::optional<std::size_t> raised;
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            // The test for 0 comes first because it guards the index one step up, and it also
            // skips files without rates.
            if (choices[i] == 0 || BytesOf(files[i], choices[i] - 1) - BytesOf(files[i], choices[i]) > room)
            {
                continue;
            }
            if (!raised ||
                LossOf(files[i].rates[choices[i]]) > LossOf(files[*raised].rates[choices[*raised]]))
            {
                raised = i;
            }
        }
        if (!raised)
        {
            return;
        }
        // The cost is taken before the index moves. Each pass lowers one index by one, so the loop
        // ends.
        room -= BytesOf(files[*raised], choices[*raised] - 1) - BytesOf(files[*raised], choices[*raised]);
        --choices[*raised];
    }
}

ImportPlan RateFit::MakePlan(std::span<const File> files, const std::vector<std::size_t>& chosen,
                             std::uint64_t actualSampleDataSize)
{
    std::vector<ImportPlan::File> planFiles;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        ImportPlan::File atRate = files[i].file;
        if (!files[i].rates.empty())
        {
            atRate.pointCount = files[i].rates[chosen[i]].pointCount;
        }
        planFiles.push_back(std::move(atRate));
    }
    return ImportPlan(planFiles, actualSampleDataSize);
}

} // namespace Velmora::Core::Tools
