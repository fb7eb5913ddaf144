#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// Bakes an equal-power crossfade across a loop's seam into the stored data: the points before the loop's end
// fade out while the points before its start fade in, so that the end leads into the start as the points
// before the start do. Only the crossfaded points change: they are decoded, mixed and encoded again with the
// sample's coefficients, the encoder taking up the filter where the unchanged points before them leave it.
// Nothing after the end is part of the sample's sound, so the points before the region decode as before and
// the region as mixed.
class LoopCrossfade
{
public:
    // New bytes for the stored data from the address on.
    struct Region
    {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> bytes;
    };

    // The longest crossfade the sample's loop allows: no longer than the loop, and with as many points before
    // the loop's start to fade in.
    static std::size_t GetMaximumPoints(const DataModels::SampleImage::Sample& sample);
    // The crossfaded points end at the loop's end: from end − points + 1 to end.
    static Region Bake(const DataModels::SampleImage& image, int sampleId, std::size_t points);
    // The other samples whose data overlaps the addresses first to last (inclusive): a change there changes
    // their sound too.
    static std::vector<int> FindSharers(const DataModels::SampleImage& image, int sampleId, std::uint32_t first,
                                        std::uint32_t last);
};

} // namespace Velmora::Core::Tools
