#pragma once

#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// The key zones that play a sample, so that a user sees what removing or changing it touches.
class WhereUsed
{
public:
    struct Use
    {
        int multisampleIndex;
        // The zone's position within its multisample, and within the image's index list.
        int zoneIndex;
        int indexPosition;
    };

    WhereUsed() = delete;

    // In multisample order, then zone order. The sample index must name a sample of the image.
    static std::vector<Use> Find(const DataModels::SampleImage& image, int sampleIndex);
};

} // namespace Velmora::Core::Tools
