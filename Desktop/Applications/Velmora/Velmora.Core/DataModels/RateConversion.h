#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Velmora::Core::DataModels
{

// How the points that a WAVE file keeps are brought to another sampling rate, worked out alike for the
// plan and for the insertion. A looped sample is converted at the ratio that makes its loop the whole
// number of points nearest to the requested rate's, so that the loop repeats exactly; the rate that it is
// stored at, and so its pitch, is the one that this ratio gives.
class RateConversion
{
public:
    // No conversion: the points as they are.
    RateConversion() = default;
    // The loop is the last loopLength points, 0 for a sample that is not resampled as a loop; no rate, or
    // the file's own, keeps the points as they are.
    RateConversion(std::uint64_t pointCount, std::uint64_t loopLength, double samplingRate,
                   std::optional<double> requestedRate);

    bool IsIdentity() const { return ratio == 1.0; }
    // Output points per input point.
    double GetRatio() const { return ratio; }
    // The rate that the converted points sound at when played at their pitch.
    double GetSamplingRate() const { return samplingRate; }
    std::uint64_t GetPointCount() const { return pointCount; }
    // The first point of the converted loop; pointCount for no loop.
    std::uint64_t GetLoopPoint() const { return loopPoint; }

    // The points (pointCount of them, ending with the loop when loopLength was given) at the rate.
    std::vector<float> Apply(std::vector<float> values) const;

private:
    double ratio = 1.0;
    double samplingRate = 0.0;
    std::uint64_t pointCount = 0;
    std::uint64_t loopPoint = 0;
    std::uint64_t inputLoopPoint = 0;
    bool isLooped = false;
};

} // namespace Velmora::Core::DataModels
