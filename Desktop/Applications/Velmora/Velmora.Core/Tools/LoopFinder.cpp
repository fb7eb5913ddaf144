#include "Tools/LoopFinder.h"

#include <algorithm>
#include <cmath>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/FundamentalPeriod.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Core::Tools
{
namespace
{

// The loop lengths tried; more would cost time without finding better seams.
constexpr std::size_t LengthsTried = 48;

// Lengths from shortest to longest: whole periods when there is a period and they fit, else evenly spread.
std::vector<double> LengthsToTry(std::size_t shortest, std::size_t longest, std::optional<double> period)
{
    std::vector<double> lengths;
    if (longest < shortest)
    {
        return lengths;
    }
    const auto fewest = period ? static_cast<std::size_t>(std::ceil(static_cast<double>(shortest) / *period)) : 1;
    const auto most = period ? static_cast<std::size_t>(std::floor(static_cast<double>(longest) / *period)) : 0;
    // A stretch too short for a whole period is searched as a sound without one.
    if (period && fewest <= most)
    {
        for (std::size_t i = 0; fewest + i <= most && i < LengthsTried; ++i)
        {
            const std::size_t step = most - fewest < LengthsTried ? i : i * (most - fewest) / (LengthsTried - 1);
            lengths.push_back(static_cast<double>(std::max<std::size_t>(1, fewest + step)) * *period);
        }
        return lengths;
    }
    const std::size_t spread = longest - shortest;
    for (std::size_t i = 0; i < LengthsTried && (i == 0 || spread > 0); ++i)
    {
        lengths.push_back(static_cast<double>(shortest + i * spread / (LengthsTried - 1)));
    }
    return lengths;
}

bool IsBetter(const LoopFinder::Candidate& a, const LoopFinder::Candidate& b)
{
    // At equal seams a longer loop repeats less often.
    return a.decibels != b.decibels ? a.decibels < b.decibels : a.GetLength() > b.GetLength();
}

// Loops closer than this at both ends are one loop moved a little, which the list shows once.
bool IsSameLoop(const LoopFinder::Candidate& a, const LoopFinder::Candidate& b, std::size_t distance)
{
    const auto near = [distance](std::size_t x, std::size_t y) { return (x > y ? x - y : y - x) < distance; };
    return near(a.loop, b.loop) && near(a.end, b.end);
}

class Evaluation
{
public:
    Evaluation(std::span<const std::vector<float>> channels, const LoopFinder::Search& search)
        : channels(channels), search(search), window(LoopSeam::WindowPoints(search.samplingRate))
    {
    }

    void Try(std::size_t loop, std::size_t end)
    {
        if (loop < search.first || end > search.last || loop > end || end - loop + 1 < search.minimumLength)
        {
            return;
        }
        tried.push_back({loop, end, LoopSeam::Score(channels, loop, end, window)});
    }

    std::vector<LoopFinder::Candidate> Best(std::size_t distance)
    {
        std::sort(tried.begin(), tried.end(), IsBetter);
        std::vector<LoopFinder::Candidate> best;
        for (const LoopFinder::Candidate& candidate : tried)
        {
            if (best.size() == search.count)
            {
                break;
            }
            if (std::none_of(best.begin(), best.end(), [&](const LoopFinder::Candidate& chosen)
                             { return IsSameLoop(candidate, chosen, distance); }))
            {
                best.push_back(candidate);
            }
        }
        return best;
    }

    std::size_t GetWindow() const { return window; }

private:
    std::span<const std::vector<float>> channels;
    const LoopFinder::Search& search;
    std::size_t window;
    std::vector<LoopFinder::Candidate> tried;
};

} // namespace

LoopFinder::Result LoopFinder::Find(std::span<const std::vector<float>> channels, const Search& search)
{
    _ThrowIfFalse(!channels.empty() && search.first <= search.last && search.minimumLength > 0);
    for (const std::vector<float>& channel : channels)
    {
        _ThrowIfFalse(search.last < channel.size());
    }
    Result result;
    const std::size_t stretch = search.last - search.first + 1;
    if (search.minimumLength > stretch)
    {
        return result;
    }
    result.period = FundamentalPeriod::Find(channels, search.first, search.last, search.samplingRate);
    Evaluation evaluation(channels, search);
    const std::size_t window = evaluation.GetWindow();
    // The ends (or, near a point, the starts) tried: 20 ms, or two periods of a low fundamental.
    const double periodPoints = result.period.value_or(0.0);
    const auto reach = std::min(
        stretch - 1, static_cast<std::size_t>(std::max(0.02 * search.samplingRate, 2.0 * periodPoints)));
    const std::size_t longest =
        search.near ? search.last + 1 - std::min(search.last, *search.near) : stretch;
    for (const double length : LengthsToTry(search.minimumLength, longest, result.period))
    {
        const auto rounded = static_cast<std::size_t>(std::lround(length));
        // Whole periods fall between points: the points either side of the rounded length are tried too.
        const std::size_t slack = result.period ? 1 : 0;
        for (std::size_t away = 0; away <= reach; ++away)
        {
            for (std::size_t size = rounded - std::min(rounded - 1, slack); size <= rounded + slack; ++size)
            {
                if (search.near)
                {
                    const std::size_t loop = *search.near + away;
                    evaluation.Try(loop, loop + size - 1);
                    if (away > 0 && away <= *search.near)
                    {
                        evaluation.Try(*search.near - away, *search.near - away + size - 1);
                    }
                }
                else if (away + size <= search.last + 1)
                {
                    const std::size_t end = search.last - away;
                    evaluation.Try(end + 1 - size, end);
                }
            }
        }
    }
    result.candidates = evaluation.Best(std::max<std::size_t>(window / 2, static_cast<std::size_t>(periodPoints / 2)));
    return result;
}

} // namespace Velmora::Core::Tools
