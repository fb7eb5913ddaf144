#pragma once

#include <cstdint>
#include <string>

namespace Velmora::Core::History
{

// One state of a pair as the history knows it: the content digests of its two files (empty for a file
// that was absent), their lengths, and their modification times, by which a later save recognises a file
// unchanged without reading and hashing it again (0 when not known).
struct PairState
{
    std::string metaImage;
    std::string sampleImage;
    std::uint64_t metaImageSize = 0;
    std::uint64_t sampleImageSize = 0;
    std::int64_t sampleImageModified = 0;
    std::int64_t metaImageModified = 0;

    bool HasPair() const { return !metaImage.empty() && !sampleImage.empty(); }
    bool HasSameContent(const PairState& other) const
    {
        return metaImage == other.metaImage && sampleImage == other.sampleImage;
    }
};

} // namespace Velmora::Core::History
