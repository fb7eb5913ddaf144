#include "DataModels/Resampler.h"

#include <algorithm>
#include <cmath>

#include <soxr.h>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Input points on either side of the loop period that is kept, beyond which the filter's response lies
// below the stop band: its impulse response spans a few hundred points of the lower rate.
constexpr double SettlingPoints = 4096.0;

} // namespace

std::uint64_t Resampler::CountAt(std::uint64_t count, double ratio)
{
    if (count == 0)
    {
        return 0;
    }
    return std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::llround(static_cast<double>(count) * ratio)));
}

std::vector<float> Resampler::Resample(std::span<const float> values, double ratio)
{
    std::vector<float> output(CountAt(values.size(), ratio));
    if (output.empty())
    {
        return output;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    std::size_t done = 0;
    const soxr_error_t error = soxr_oneshot(1.0, ratio, 1, values.data(), values.size(), nullptr,
                                            output.data(), output.size(), &done, &io, &quality, nullptr);
    _ThrowIfFalse(error == nullptr);
    // The last point or two of a fractional ratio may be short of the filter's tail: they hold its silence.
    std::fill(output.begin() + static_cast<std::ptrdiff_t>(done), output.end(), 0.0f);
    return output;
}

Resampler::LoopedPlan Resampler::PlanLooped(std::uint64_t loopPoint, std::uint64_t loopLength, double ratio)
{
    // The period kept is far enough from both ends that neither the attack nor the end of the repeats
    // reaches it.
    const double lowerRatio = std::min(ratio, 1.0);
    const auto settlingPeriods = static_cast<std::uint64_t>(
        std::ceil(SettlingPoints / lowerRatio / static_cast<double>(loopLength)));
    LoopedPlan plan;
    plan.periodCount = 2 * settlingPeriods + 1;
    plan.loopPoint = static_cast<std::uint64_t>(std::llround(static_cast<double>(loopPoint) * ratio));
    plan.loopLength = CountAt(loopLength, ratio);
    plan.keptStart = plan.loopPoint + settlingPeriods * plan.loopLength;
    return plan;
}

std::vector<float> Resampler::ResampleLooped(std::span<const float> values, std::uint64_t loopPoint,
                                             double ratio)
{
    const std::span<const float> loop = values.subspan(loopPoint);
    if (loop.empty())
    {
        return Resample(values, ratio);
    }
    // The sample as it plays: its points up to the loop, then the loop over and over.
    const LoopedPlan plan = PlanLooped(loopPoint, loop.size(), ratio);
    std::vector<float> played(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(loopPoint));
    played.reserve(loopPoint + plan.periodCount * loop.size());
    for (std::uint64_t i = 0; i < plan.periodCount; ++i)
    {
        played.insert(played.end(), loop.begin(), loop.end());
    }
    std::vector<float> resampled = Resample(played, ratio);
    const auto kept = resampled.begin() + static_cast<std::ptrdiff_t>(plan.keptStart);
    std::copy(kept, kept + static_cast<std::ptrdiff_t>(plan.loopLength),
              resampled.begin() + static_cast<std::ptrdiff_t>(plan.loopPoint));
    resampled.resize(plan.loopPoint + plan.loopLength);
    return resampled;
}

} // namespace Velmora::Core::DataModels
