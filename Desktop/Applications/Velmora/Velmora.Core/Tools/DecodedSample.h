#pragma once

#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// A sample's sound as playback hears it: its points from start to end through its emphasis filter, the filter
// starting at rest on the start point.
class DecodedSample
{
public:
    // Refuses a record whose start and end do not lie within the sample data.
    static std::vector<float> Decode(const DataModels::SampleImage& image, int sampleId);
    // The points at addresses first to last through the sample's filter, starting at rest on first; refuses
    // a range that does not lie within the sample data.
    static std::vector<float> Decode(const DataModels::SampleImage& image, int sampleId, std::uint32_t first,
                                     std::uint32_t last);
    // The sampling rate that the sample's Pitch gives.
    static double SamplingRate(const DataModels::SampleImage& image, int sampleId);
};

} // namespace Velmora::Core::Tools
