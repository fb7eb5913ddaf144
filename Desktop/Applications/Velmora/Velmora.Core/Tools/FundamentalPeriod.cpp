#include "Tools/FundamentalPeriod.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Core::Tools
{
namespace
{

// Enough for the lowest fundamental several times over; a longer stretch would only cost time.
constexpr std::size_t MaximumAnalysedPoints = 16384;

// The channels summed over the middle of the stretch.
std::vector<double> MixMiddle(std::span<const std::vector<float>> channels, std::size_t first, std::size_t last)
{
    const std::size_t count = std::min(last - first + 1, MaximumAnalysedPoints);
    const std::size_t begin = first + (last - first + 1 - count) / 2;
    std::vector<double> mix(count, 0.0);
    for (const std::vector<float>& channel : channels)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            mix[i] += channel[begin + i];
        }
    }
    return mix;
}

// The normalised correlation of the sound with itself moved by the lag, over the same number of points for
// every lag compared.
double Correlation(const std::vector<double>& x, std::size_t lag, std::size_t points)
{
    double product = 0.0;
    double early = 0.0;
    double late = 0.0;
    for (std::size_t i = 0; i < points; ++i)
    {
        product += x[i] * x[i + lag];
        early += x[i] * x[i];
        late += x[i + lag] * x[i + lag];
    }
    const double energy = std::sqrt(early * late);
    return energy > 0.0 ? product / energy : 0.0;
}

// The peak of three correlations at lag − 1, lag and lag + 1, as a fraction of a point from lag.
double ParabolicOffset(double before, double at, double after)
{
    const double curvature = before - 2.0 * at + after;
    return curvature < 0.0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
}

// The highest correlation within two points of the lag, with its fraction.
double RefineLag(const std::vector<double>& x, std::size_t lag, std::size_t points)
{
    std::size_t best = lag;
    double bestValue = -2.0;
    for (std::size_t candidate = lag - 2; candidate <= lag + 2; ++candidate)
    {
        if (const double value = Correlation(x, candidate, points); value > bestValue)
        {
            bestValue = value;
            best = candidate;
        }
    }
    return static_cast<double>(best) +
           ParabolicOffset(Correlation(x, best - 1, points), bestValue, Correlation(x, best + 1, points));
}

} // namespace

std::optional<double> FundamentalPeriod::Find(std::span<const std::vector<float>> channels, std::size_t first,
                                              std::size_t last, double samplingRate)
{
    if (channels.empty() || last < first)
    {
        return std::nullopt;
    }
    const std::vector<double> x = MixMiddle(channels, first, last);
    const auto shortest = std::max<std::size_t>(3, static_cast<std::size_t>(samplingRate / HighestHertz));
    const std::size_t longest =
        std::min(static_cast<std::size_t>(samplingRate / LowestHertz), x.size() / 3);
    if (longest <= shortest + 2)
    {
        return std::nullopt;
    }
    const std::size_t points = x.size() - longest - 2;
    std::vector<double> correlations(longest + 2, 0.0);
    double highest = 0.0;
    for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag)
    {
        correlations[lag] = Correlation(x, lag, points);
        if (lag >= shortest && lag <= longest)
        {
            highest = std::max(highest, correlations[lag]);
        }
    }
    if (highest < MinimumCorrelation)
    {
        return std::nullopt;
    }
    // The first peak that nearly reaches the highest: a multiple of the period correlates as well, a
    // fraction of it does not.
    std::size_t period = 0;
    for (std::size_t lag = shortest; lag <= longest && period == 0; ++lag)
    {
        const double value = correlations[lag];
        if (value >= 0.95 * highest && value >= correlations[lag - 1] && value >= correlations[lag + 1])
        {
            period = lag;
        }
    }
    const double rough = static_cast<double>(period) +
                         ParabolicOffset(correlations[period - 1], correlations[period], correlations[period + 1]);
    // Measured again over twice as many periods each time, while a quarter of the stretch is left to compare:
    // each measure is close enough for the next to find its peak within two points.
    double refined = rough;
    for (std::size_t periods = 2;; periods *= 2)
    {
        const auto lag = static_cast<std::size_t>(std::lround(refined * static_cast<double>(periods)));
        if (static_cast<double>(lag + 3) > 0.75 * static_cast<double>(x.size()))
        {
            return refined;
        }
        refined = RefineLag(x, lag, x.size() - lag - 3) / static_cast<double>(periods);
    }
}

} // namespace Velmora::Core::Tools
