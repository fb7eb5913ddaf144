#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// What a compaction will drop of each sample: the points that the sample covered when the pair was
// opened or last saved and that no sample covers now, as after a trim of its start or end. A sample is
// judged only while it lies inside what it covered then; one that a compaction has moved since, or that
// was added, has nothing to lose.
class CompactionLoss
{
public:
    struct Loss
    {
        int sampleNumber;
        stdext::tstring name;
        std::uint32_t points;
        double seconds;
    };

    // Takes the samples' present extents as what they cover.
    void Remember(const DataModels::SampleImage& image);
    // One entry per sample that would lose points, in sample order.
    std::vector<Loss> Find(const DataModels::SampleImage& image) const;

private:
    struct Extent
    {
        std::weak_ptr<DataModels::SampleImage::Sample> sample;
        std::uint32_t start;
        std::uint32_t end;
    };

    std::vector<Extent> extents;
};

} // namespace Velmora::Core::Tools
