/*
 * Rates a loop's jump by comparing the points before its end with those before its start, and cuts
 * out the same two stretches for a picture. For a stored sample, the record is checked, decoded
 * and its loop turned into a position within the decoded points before it is scored. Scoring adds
 * up two weighted sums over all channels, so a stereo sound gets one figure. Nothing is kept
 * between calls.
 */
#include "Tools/LoopSeam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/DecodedSample.h"

namespace Velmora::Core::Tools
{
namespace
{

// Below this the windows are silence, whose seam cannot be heard.
constexpr double SilentEnergy = 1e-18;

} // namespace

std::size_t LoopSeam::WindowPoints(double samplingRate)
{
    // At 48000 Hz this gives 240 points; at 1000 Hz the 5 points are raised to 8, and above about
    // 409600 Hz the window stays at 2048.
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(samplingRate * 0.005)), 8, 2048);
}

double LoopSeam::Score(std::span<const std::vector<float>> channels, std::size_t loop, std::size_t end,
                       std::size_t window)
{
    _ThrowIfFalse(loop <= end && window > 0);
    // Within a loop shorter than the window, the points before the end's window were the loop's own.
    const std::size_t points = std::min(window, end - loop + 1);
    double difference = 0.0;
    double energy = 0.0;
    for (const std::vector<float>& channel : channels)
    {
        _ThrowIfFalse(end < channel.size());
        // The compared run finishes on the end point itself: with end 99 and 10 points it covers
        // 90 to 99.
        const float* played = channel.data() + (end + 1 - points);
        for (std::size_t k = 0; k < points; ++k)
        {
            // The weight grows from 1 to points, so in a window of 240 the pair next to the jump
            // counts 240 times as much as the first.
            const double weight = static_cast<double>(k + 1);
            const double a = played[k];
            // The test comes before the subtraction because the positions are unsigned and would
            // wrap. With loop 3 and 8 points, k from 0 to 4 reads silence and k = 5 reads point 0.
            const double b = loop + k >= points ? channel[loop + k - points] : 0.0;
            difference += weight * (a - b) * (a - b);
            energy += weight * (a * a + b * b);
        }
    }
    // Also keeps a zero out of the division and out of the logarithm.
    if (energy < SilentEnergy || difference <= 0.0)
    {
        return PerfectDecibels;
    }
    // The ratio peaks at 2, when b = -a: 4a² against 2a², which is about +3 dB.
    return std::max(PerfectDecibels, 10.0 * std::log10(difference / energy));
}

LoopSeam::Sides LoopSeam::AroundJump(const std::vector<float>& sound, std::size_t loop, std::size_t end,
                                     std::size_t points)
{
    _ThrowIfFalse(loop <= end && end < sound.size());
    // Before the first point the decoder rests at 0.
    const auto point = [&sound](std::int64_t position)
    { return position >= 0 && position < static_cast<std::int64_t>(sound.size()) ? sound[position] : 0.0f; };
    // Signed, so that positions before the first point come out negative and read as 0.
    const auto count = static_cast<std::int64_t>(points);
    Sides sides;
    for (std::int64_t k = 0; k < count; ++k)
    {
        sides.played.push_back(point(static_cast<std::int64_t>(end) + 1 + k - count));
        sides.own.push_back(point(static_cast<std::int64_t>(loop) + k - count));
    }
    const std::size_t length = end - loop + 1;
    for (std::size_t k = 0; k < points; ++k)
    {
        // Within a short loop the loop repeats.
        sides.played.push_back(sound[loop + k % length]);
        // The continuation may run past the sound's last point, where it is filled with 0, while
        // the played side wraps round within the loop.
        sides.own.push_back(point(static_cast<std::int64_t>(loop + k)));
    }
    return sides;
}

std::optional<double> LoopSeam::OfSample(const DataModels::SampleImage& image, int sampleId)
{
    const auto& record = *image.GetSamples().at(static_cast<std::size_t>(sampleId));
    // A start beyond the end must be turned away here, since the clamp below needs its lower bound
    // not to exceed its upper one.
    if (record.GetOneShot() || record.GetStartAddress() > record.GetEndAddress() ||
        record.GetEndAddress() >= DataModels::SampleImage::DataAreaSize)
    {
        return std::nullopt;
    }
    const std::vector<float> points = DecodedSample::Decode(image, sampleId);
    // Decoded points count from the sample's start, so the start is taken off the loop address:
    // start 1000 and loop 1200 give 200, while a loop address of 900 is raised to 1000 and gives
    // 0.
    const std::size_t start = record.GetStartAddress();
    // The setters keep the loop inside the sample, but a loaded record need not.
    const std::size_t loop = std::clamp<std::size_t>(record.GetLoopAddress(), start, record.GetEndAddress()) - start;
    return Score({&points, 1}, loop, points.size() - 1, WindowPoints(DecodedSample::SamplingRate(image, sampleId)));
}

} // namespace Velmora::Core::Tools
