#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Velmora::Core::DataModels
{

// A sample's points at another rate, band-limited to the lower rate's Nyquist frequency (the resampler
// library's very-high-quality recipe: a flat pass band, about 175 dB of stop band).
class Resampler
{
public:
    Resampler() = delete;

    // How a looped sample is resampled: its points up to the loop, then the loop periodCount times, at the
    // ratio; of the result, the points before loopPoint, then the loopLength points from keptStart on.
    struct LoopedPlan
    {
        std::uint64_t periodCount = 0;
        std::uint64_t loopPoint = 0;
        std::uint64_t loopLength = 0;
        std::uint64_t keptStart = 0;
    };
    static LoopedPlan PlanLooped(std::uint64_t loopPoint, std::uint64_t loopLength, double ratio);

    // The points that count points make at ratio output points per input point: at least one of some.
    static std::uint64_t CountAt(std::uint64_t count, double ratio);
    // The values from their first point's time on, at CountAt(values.size(), ratio) points.
    static std::vector<float> Resample(std::span<const float> values, double ratio);
    // The values of a sample that plays values[loopPoint...] again and again after its last point. The
    // loop is resampled as the periodic signal that it plays, so that its seam stays as smooth as it was;
    // the ratio must make the loop a whole number of points. The result ends with the resampled loop,
    // which starts at loopPoint * ratio rounded.
    static std::vector<float> ResampleLooped(std::span<const float> values, std::uint64_t loopPoint,
                                             double ratio);
};

} // namespace Velmora::Core::DataModels
