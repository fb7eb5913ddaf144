#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Velmora::Core::History
{

// Where two byte areas of the same length differ, found block by block: a stretch runs over whole blocks, so
// that it may hold a few equal bytes at its ends, which costs less memory than one stretch per changed byte.
class ChangedRanges
{
public:
    static constexpr std::size_t BlockSize = 256;

    struct Range
    {
        std::size_t begin;
        std::size_t end;
    };

    // The stretches in address order, adjacent blocks joined; the areas must be equally long.
    static std::vector<Range> Find(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);
};

} // namespace Velmora::Core::History
