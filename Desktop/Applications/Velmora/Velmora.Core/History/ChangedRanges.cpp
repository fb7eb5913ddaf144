/*
 * Compares two equally long byte areas block by block and returns the blocks that differ as joined
 * ranges, each including its begin and excluding its end.
 */
#include "History/ChangedRanges.h"

#include <algorithm>
#include <cstring>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::History
{

std::vector<ChangedRanges::Range> ChangedRanges::Find(std::span<const std::uint8_t> before,
                                                      std::span<const std::uint8_t> after)
{
    _ThrowIfFalse(before.size() == after.size());
    std::vector<Range> ranges;
    for (std::size_t begin = 0; begin < before.size(); begin += BlockSize)
    {
        const std::size_t end = std::min(begin + BlockSize, before.size());
        if (std::memcmp(before.data() + begin, after.data() + begin, end - begin) == 0)
        {
            continue;
        }
        // Two 600-byte areas that differ at bytes 10 and 300 give one range, {0, 512}; the last
        // block, 512 to 600, is equal and adds nothing.
        if (!ranges.empty() && ranges.back().end == begin)
        {
            ranges.back().end = end;
        }
        else
        {
            ranges.push_back({begin, end});
        }
    }
    return ranges;
}

} // namespace Velmora::Core::History
