/*
 * Cuts a multisample's claimed run of index records down to the part that lies within the image's
 * list.
 */
#include "Tools/MultisampleZones.h"

#include <algorithm>

namespace Velmora::Core::Tools
{

MultisampleZones::MultisampleZones(const DataModels::SampleImage& image,
                                   const DataModels::SampleImage::Multisample& multisample)
    : startIndex(multisample.GetStartIndex())
{
    const auto& indices = image.GetIndices();
    // Limiting the start first keeps the subtraction below from wrapping. With 10 records, a run
    // of 5 from 8 keeps 2 zones, and one from 12 keeps none.
    const auto first = std::min<std::size_t>(static_cast<std::size_t>(startIndex), indices.size());
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(multisample.GetIndexCount()), indices.size() - first);
    zones = std::span<const IndexPointer>(indices).subspan(first, count);
    isCut = count < static_cast<std::size_t>(multisample.GetIndexCount());
}

} // namespace Velmora::Core::Tools
