#pragma once

#include <memory>
#include <span>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// The key zones of one multisample: its run of index records, cut to the records that the image
// really holds, since a loaded pair may claim a run beyond its index list.
class MultisampleZones
{
public:
    using IndexPointer = std::shared_ptr<DataModels::SampleImage::Index>;

    MultisampleZones(const DataModels::SampleImage& image,
                     const DataModels::SampleImage::Multisample& multisample);

    std::span<const IndexPointer> GetZones() const { return zones; }
    // Position of the first zone in the image's index list.
    int GetStartIndex() const { return startIndex; }
    // Whether the run reaches beyond the index list.
    bool IsCut() const { return isCut; }

private:
    std::span<const IndexPointer> zones;
    int startIndex;
    bool isCut;
};

} // namespace Velmora::Core::Tools
