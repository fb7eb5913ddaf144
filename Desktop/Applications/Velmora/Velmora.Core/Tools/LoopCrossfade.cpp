/*
 * Computes replacement bytes that smooth a sample's loop seam, and finds the other samples that
 * such a change would touch. The sample is decoded, its last points are mixed with those just
 * before the loop start, and the result is encoded again with two extra points in front to prime
 * the filter. The image is only read: the caller receives an address with bytes and has to store
 * them itself.
 */
#include "Tools/LoopCrossfade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/DecodedSample.h"

namespace Velmora::Core::Tools
{

using DataModels::SampleImage;

std::size_t LoopCrossfade::GetMaximumPoints(const SampleImage::Sample& sample)
{
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    // The upper bound is raised to at least start because the clamp runs before the check for a
    // reversed range, and std::clamp needs ordered bounds.
    const std::uint32_t loop = std::clamp(sample.GetLoopAddress(), start, std::max(start, end));
    if (end < start)
    {
        return 0;
    }
    // With start 0, loop 300 and end 999, the limit is 300, the points before the loop. A loop at
    // the very start gives 0, so Bake then rejects every length.
    return std::min<std::size_t>(loop - start, end - loop + 1);
}

LoopCrossfade::Region LoopCrossfade::Bake(const SampleImage& image, int sampleId, std::size_t points)
{
    const SampleImage::Sample& sample = *image.GetSamples().at(static_cast<std::size_t>(sampleId));
    // This limit also keeps loop - points below from wrapping under zero.
    _ThrowIfFalse(points > 0 && points <= GetMaximumPoints(sample));
    const std::vector<float> sound = DecodedSample::Decode(image, sampleId);
    const std::size_t loop = sample.GetLoopAddress() - sample.GetStartAddress();
    const std::size_t first = sound.size() - points;
    // The encoder's filter reads the two points before the region, as the decoder there holds them (the
    // decoder rests at 0 before the start); their two bytes are dropped.
    std::vector<float> mixed;
    mixed.reserve(points + 2);
    // Counting down stores the older point first, the order in which the encoder takes them.
    for (std::size_t before = 2; before > 0; --before)
    {
        mixed.push_back(first >= before ? sound[first - before] : 0.0f);
    }
    for (std::size_t k = 0; k < points; ++k)
    {
        // The last point is all the start's side, so the end leads into the loop as the point before it does.
        const double angle = std::numbers::pi / 2.0 * static_cast<double>(k + 1) / static_cast<double>(points);
        // The squares of the two weights add up to 1. With 4 points, the first is weighted about
        // 0.924 and 0.383, and the last 0 and 1, which makes it equal to the point just before the
        // loop start.
        mixed.push_back(static_cast<float>(std::cos(angle) * sound[first + k] +
                                           std::sin(angle) * sound[loop - points + k]));
    }
    std::vector<std::uint8_t> bytes(mixed.size());
    image.EncodeSampleData(static_cast<std::int16_t>(sample.GetFilterCoefficient1()),
                           static_cast<std::int16_t>(sample.GetFilterCoefficient2()), mixed.begin(), mixed.end(),
                           bytes.begin());
    bytes.erase(bytes.begin(), bytes.begin() + 2);
    // For a sample at 5000 with 1000 points, a crossfade of 200 is returned for address 5800.
    return {static_cast<std::uint32_t>(sample.GetStartAddress() + first), std::move(bytes)};
}

std::vector<int> LoopCrossfade::FindSharers(const SampleImage& image, int sampleId, std::uint32_t first,
                                            std::uint32_t last)
{
    std::vector<int> sharers;
    const auto& samples = image.GetSamples();
    for (int other = 0; other < static_cast<int>(samples.size()); ++other)
    {
        const SampleImage::Sample& sample = *samples[static_cast<std::size_t>(other)];
        // Both ranges are inclusive, so touching at a single address counts: data ending at 200
        // overlaps a region that starts at 200.
        if (other != sampleId && sample.GetStartAddress() <= last && sample.GetEndAddress() >= first)
        {
            sharers.push_back(other);
        }
    }
    return sharers;
}

} // namespace Velmora::Core::Tools
