#include "Tools/CoefficientChooser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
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
// than MinimumMeasured points, so that a short sound is measured whole. A stretch is longer than the
// decoder's ringing within the margin (about 200 points), so the noise it gathers is the sound's; short
// stretches reach more of a sound's hits.
constexpr std::size_t PartLength = 512;
constexpr std::size_t MeasuredFraction = 16;
constexpr std::size_t MinimumMeasured = 8192;

// How far the prediction's poles are drawn towards the origin: the amount that the companding noise
// amplified by poles near the unit circle costs is found by measuring.
constexpr std::array<double, 4> PoleScales{1.0, 0.96, 0.88, 0.7};

// The pattern search's steps in stored units, from a 32nd down to a 128th, along both axes and along the
// ridge c1 + c2 = constant, on which the decoder's gain at low frequencies stays.
constexpr int FirstStep = 512;
constexpr int LastStep = 128;

// The pairs measured at most, which keeps the choice within about 20 encodings of the whole sound: a search
// that has not settled by then is close to its end.
constexpr std::size_t MaximumTrials = 30;

// The predicted pair's poles are kept this far inside the stability margin, so that rounding to stored
// units does not push them out.
constexpr double PoleRadiusLimit = 1.0 - EmphasisStability::Margin - 0.001;

bool IsDecodable(const Pair& pair)
{
    return !EmphasisStability::FindProblem(pair.first, pair.second);
}

// The coefficients of x[n] ≈ a1 x[n-1] + a2 x[n-2] that leave the least prediction error, from the
// autocorrelation at lags 0 to 2 (the autocorrelation method); they are the filter's c1 and c2.
std::pair<double, double> SolveSecondOrder(double r0, double r1, double r2)
{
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

// A stretch of the sound that is measured, and how many stretches of its kind it stands for.
struct Part
{
    std::vector<float> values;
    double weight;
};

// The stretches that are measured: the loudest of the sound, where the companding noise and the clipping of
// filtered values weigh most, each for itself, and as many spread evenly over the others, each for its
// share of them. A short sound is one part, whole.
std::vector<Part> TakeParts(std::span<const std::vector<float>> channels)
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
    const std::size_t loudCount =
        std::max(MinimumMeasured, stretches.size() * PartLength / MeasuredFraction) / PartLength / 2;
    if (stretches.size() <= 2 * loudCount)
    {
        std::vector<Part> whole;
        for (const auto& channel : channels)
        {
            whole.push_back({channel, 1.0});
        }
        return whole;
    }
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.energy > b.energy; });
    const auto take = [](const Stretch& stretch, double weight)
    {
        const auto first = stretch.channel->begin() + static_cast<std::ptrdiff_t>(stretch.start);
        return Part{{first, first + static_cast<std::ptrdiff_t>(PartLength)}, weight};
    };
    std::vector<Part> parts;
    for (std::size_t k = 0; k < loudCount; ++k)
    {
        parts.push_back(take(stretches[k], 1.0));
    }
    // The others in the order of the sound, so that the even spread is one in time.
    std::sort(stretches.begin() + static_cast<std::ptrdiff_t>(loudCount), stretches.end(),
              [](const Stretch& a, const Stretch& b)
              { return a.channel != b.channel ? a.channel < b.channel : a.start < b.start; });
    const std::size_t otherCount = stretches.size() - loudCount;
    for (std::size_t k = 0; k < loudCount; ++k)
    {
        parts.push_back(take(stretches[loudCount + k * otherCount / loudCount],
                             static_cast<double>(otherCount) / static_cast<double>(loudCount)));
    }
    return parts;
}

double EnergyOf(std::span<const std::vector<float>> channels)
{
    double energy = 0.0;
    for (const auto& channel : channels)
    {
        for (const float value : channel)
        {
            energy += static_cast<double>(value) * value;
        }
    }
    return energy;
}

} // namespace

// The ratio of each pair tried: the sound's whole energy against the noise of the parts, each encoded and
// decoded on its own, from no history, as a sample of its own would be, and weighed by what it stands for.
class CoefficientChooser::Measurement
{
public:
    explicit Measurement(const DataModels::SampleImage& codec, std::span<const std::vector<float>> channels)
        : codec(codec), parts(TakeParts(channels)), signalEnergy(EnergyOf(channels))
    {
        for (const auto& part : parts)
        {
            longest = std::max(longest, part.values.size());
        }
        bytes.resize(longest);
    }

    // The autocorrelation of the parts at lags 0, 1 and 2, weighed alike.
    std::array<double, 3> Autocorrelate() const
    {
        std::array<double, 3> r{};
        for (const Part& part : parts)
        {
            const std::vector<float>& x = part.values;
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                r[0] += part.weight * x[i] * x[i];
                r[1] += i >= 1 ? part.weight * x[i] * x[i - 1] : 0.0;
                r[2] += i >= 2 ? part.weight * x[i] * x[i - 2] : 0.0;
            }
        }
        return r;
    }

    std::size_t GetTrialCount() const { return ratios.size(); }

    double operator()(const Pair& pair)
    {
        if (const auto found = ratios.find(pair); found != ratios.end())
        {
            return found->second;
        }
        double noiseEnergy = 0.0;
        for (const Part& part : parts)
        {
            DataModels::SignalToNoise signalToNoise;
            codec.EncodeSampleData(pair.first, pair.second, part.values.begin(), part.values.end(),
                                   bytes.begin());
            codec.DecodeSampleData(pair.first, pair.second, bytes.begin(),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(part.values.size()),
                                   signalToNoise.Measure(part.values));
            noiseEnergy += part.weight * signalToNoise.GetNoiseEnergy();
        }
        return ratios[pair] = DecibelsOf(signalEnergy, noiseEnergy);
    }

private:
    static double DecibelsOf(double signal, double noise)
    {
        if (signal == 0.0)
        {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return noise == 0.0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(signal / noise);
    }

    const DataModels::SampleImage& codec;
    std::vector<Part> parts;
    double signalEnergy;
    std::size_t longest = 0;
    std::vector<std::uint8_t> bytes;
    std::map<Pair, double> ratios;
};

CoefficientChooser::Choice CoefficientChooser::Choose(std::span<const std::vector<float>> channels) const
{
    Measurement measure(codec, channels);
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

    const std::array<double, 3> r = measure.Autocorrelate();
    auto [coefficient1, coefficient2] = SolveSecondOrder(r[0], r[1], r[2]);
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
        while (moved && measure.GetTrialCount() < MaximumTrials)
        {
            const Pair centre = best;
            moved = false;
            for (const auto& [d1, d2] :
                 {std::pair{step, 0}, {-step, 0}, {0, step}, {0, -step}, {step, -step}, {-step, step}})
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
