#pragma once

#include <initializer_list>
#include <memory>

#include "DataModels/SampleImage.h"

// Images with hand-made key maps for the lint and where-used tests, built straight into the lists so
// that runs and sample ids can break the rules that the editing operations keep.
namespace Velmora::Core::Tools::ImageBuilder
{

using DataModels::SampleImage;

struct Zone
{
    int sampleId;
    int topKey;
};

inline void AddSamples(SampleImage& image, int count)
{
    for (int sample = 0; sample < count; ++sample)
    {
        image.GetSamples().push_back(std::make_shared<SampleImage::Sample>());
    }
}

// Appends the zones to the index list and a multisample whose run covers them, or claims indexCount
// records when given.
inline void AddMultisample(SampleImage& image, std::initializer_list<Zone> zones, int indexCount = -1)
{
    auto& indices = image.GetIndices();
    const auto startIndex = static_cast<std::uint16_t>(indices.size());
    for (const Zone& zone : zones)
    {
        indices.push_back(std::make_shared<SampleImage::Index>(zone.sampleId, 2, zone.topKey, zone.topKey,
                                                               false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    }
    const int count = indexCount >= 0 ? indexCount : static_cast<int>(zones.size());
    image.GetMultisamples().push_back(
        std::make_shared<SampleImage::Multisample>(startIndex, count, 8, L"Test"));
}

} // namespace Velmora::Core::Tools::ImageBuilder
