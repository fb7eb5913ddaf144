#include "Tools/CoefficientChooser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "DataModels/SignalToNoise.h"
#include "Tools/EmphasisStability.h"
#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Core::Tools
{
namespace
{

using Pair = std::pair<std::int16_t, std::int16_t>;

// The measured part: stretches of PartLength points, together a sixteenth of the sound but never fewer
// than MinimumMeasured points, so that a short sound is measured whole. A stretch is far longer than the
// decoder's ringing within the margin, so the noise it gathers is the sound's.
constexpr std::size_t PartLength = 1024;
constexpr std::size_t MeasuredFraction = 16;
constexpr std::size_t MinimumMeasured = 8192;

// How far the prediction's poles are drawn towards the origin: the amount that the companding noise
// amplified by poles near the unit circle costs is found by measuring.
constexpr std::array<double, 4> PoleScales{1.0, 0.96, 0.88, 0.7};

// The pattern search's steps in stored units: from a sixteenth down to about a 250th.
constexpr int FirstStep = 1024;
constexpr int LastStep = 64;

// The predicted pair's poles are kept this far inside the stability margin, so that rounding to stored
// units does not push them out.
constexpr double PoleRadiusLimit = 1.0 - EmphasisStability::Margin - 0.001;

bool IsDecodable(const Pair& pair)
{
    return !EmphasisStability::FindProblem(pair.first, pair.second);
}

// The coefficients of x[n] ≈ a1 x[n-1] + a2 x[n-2] that leave the least prediction error (the
// autocorrelation method), which are the filter's c1 and c2.
std::pair<double, double> PredictSecondOrder(std::span<const std::vector<float>> parts)
{
    double r0 = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
    for (const std::vector<float>& part : parts)
    {
        for (std::size_t i = 0; i < part.size(); ++i)
        {
            const double x = part[i];
            r0 += x * x;
            r1 += i >= 1 ? x * part[i - 1] : 0.0;
            r2 += i >= 2 ? x * part[i - 2] : 0.0;
        }
    }
    const double determinant = r0 * r0 - r1 * r1;
    if (!(determinant > 0.0))
    {
        return {0.0, 0.0};
    }
    return {r1 * (r0 - r2) / determinant, (r0 * r2 - r1 * r1) / determinant};
}

Pair ToStored(double coefficient1, double coefficient2)
{
    using ViewModels::ToStoredFilterCoefficient;
    return {ToStoredFilterCoefficient(coefficient1), ToStoredFilterCoefficient(coefficient2)};
}

// Copies of the stretches that are measured: half of them the loudest of the sound, where the companding
// noise and the clipping of filtered values weigh most, the other half spread evenly over it.
std::vector<std::vector<float>> TakeParts(std::span<const std::vector<float>> channels)
{
    struct Stretch
    {
        double energy;
        const std::vector<float>* channel;
        std::size_t start;
    };
    std::vector<Stretch> stretches;
    for (const auto& channel : channels)
    {
        for (std::size_t start = 0; start + PartLength <= channel.size(); start += PartLength)
        {
            double energy = 0.0;
            for (std::size_t i = start; i < start + PartLength; ++i)
            {
                energy += static_cast<double>(channel[i]) * channel[i];
            }
            stretches.push_back({energy, &channel, start});
        }
    }
    const std::size_t total = stretches.size() * PartLength;
    const std::size_t count = std::max(MinimumMeasured, total / MeasuredFraction) / PartLength;
    if (stretches.size() <= count)
    {
        return {channels.begin(), channels.end()};
    }
    std::vector<bool> isTaken(stretches.size(), false);
    for (std::size_t k = 0; k < count / 2; ++k)
    {
        isTaken[k * stretches.size() / (count / 2)] = true;
    }
    std::vector<std::size_t> order(stretches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return stretches[a].energy > stretches[b].energy; });
    for (std::size_t k = 0, taken = count / 2; k < order.size() && taken < count; ++k)
    {
        taken += isTaken[order[k]] ? 0 : 1;
        isTaken[order[k]] = true;
    }
    std::vector<std::vector<float>> parts;
    for (std::size_t k = 0; k < stretches.size(); ++k)
    {
        if (isTaken[k])
        {
            const auto first =
                stretches[k].channel->begin() + static_cast<std::ptrdiff_t>(stretches[k].start);
            parts.emplace_back(first, first + static_cast<std::ptrdiff_t>(PartLength));
        }
    }
    return parts;
}

} // namespace

// The ratio of each pair tried, over all the stretches: each is encoded and decoded on its own, from no
// history, as a sample of its own would be.
class CoefficientChooser::Measurement
{
public:
    Measurement(const DataModels::SampleImage& codec, std::vector<std::vector<float>> parts)
        : codec(codec), parts(std::move(parts))
    {
        for (const auto& part : this->parts)
        {
            signal.insert(signal.end(), part.begin(), part.end());
        }
        bytes.resize(signal.size());
    }

    const std::vector<std::vector<float>>& GetParts() const { return parts; }

    double operator()(const Pair& pair)
    {
        if (const auto found = ratios.find(pair); found != ratios.end())
        {
            return found->second;
        }
        DataModels::SignalToNoise signalToNoise(signal);
        auto byte = bytes.begin();
        for (const auto& part : parts)
        {
            codec.EncodeSampleData(pair.first, pair.second, part.begin(), part.end(), byte);
            codec.DecodeSampleData(pair.first, pair.second, byte,
                                   byte + static_cast<std::ptrdiff_t>(part.size()),
                                   signalToNoise.GetWriter());
            byte += static_cast<std::ptrdiff_t>(part.size());
        }
        return ratios[pair] = signalToNoise.GetDecibels();
    }

private:
    const DataModels::SampleImage& codec;
    std::vector<std::vector<float>> parts;
    std::vector<float> signal;
    std::vector<std::uint8_t> bytes;
    std::map<Pair, double> ratios;
};

CoefficientChooser::Choice CoefficientChooser::Choose(std::span<const std::vector<float>> channels) const
{
    Measurement measure(codec, TakeParts(channels));
    const double plain = measure({0, 0});
    if (std::isnan(plain))
    {
        return {0, 0, plain, plain};
    }
    Pair best{0, 0};
    double bestRatio = plain;
    const auto consider = [&](const Pair& pair)
    {
        if (!IsDecodable(pair))
        {
            return false;
        }
        const double ratio = measure(pair);
        if (ratio > bestRatio)
        {
            best = pair;
            bestRatio = ratio;
            return true;
        }
        return false;
    };

    auto [coefficient1, coefficient2] = PredictSecondOrder(measure.GetParts());
    const double radius = EmphasisStability::GetLargestPoleRadius(coefficient1, coefficient2);
    if (radius > PoleRadiusLimit)
    {
        coefficient1 *= PoleRadiusLimit / radius;
        coefficient2 *= (PoleRadiusLimit / radius) * (PoleRadiusLimit / radius);
    }
    for (const double scale : PoleScales)
    {
        consider(ToStored(coefficient1 * scale, coefficient2 * scale * scale));
    }

    for (int step = FirstStep; step >= LastStep; step /= 2)
    {
        bool moved = true;
        while (moved)
        {
            const Pair centre = best;
            moved = false;
            for (const auto& [d1, d2] : {std::pair{step, 0}, {-step, 0}, {0, step}, {0, -step}})
            {
                const int c1 = centre.first + d1;
                const int c2 = centre.second + d2;
                if (c1 >= INT16_MIN && c1 <= INT16_MAX && c2 >= INT16_MIN && c2 <= INT16_MAX)
                {
                    moved = consider({static_cast<std::int16_t>(c1), static_cast<std::int16_t>(c2)}) || moved;
                }
            }
        }
    }
    return {best.first, best.second, bestRatio, plain};
}

} // namespace Velmora::Core::Tools
