/*
 * Answers minimum and maximum queries from a stack of block levels, each level halving the number
 * of blocks below it. Build must run again when the values change, since the levels keep the old
 * extremes while the ends of a query read the source directly.
 */
#include "Views/MinMaxPyramid.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Velmora::Desktop
{

void MinMaxPyramid::Build(std::int64_t newCount, Source newSource)
{
    count = std::max<std::int64_t>(newCount, 0);
    source = std::move(newSource);
    levels.clear();
    if (count == 0)
    {
        return;
    }
    // Rounds up so that a short last block is kept: 100 values make 7 leaves, and the levels above
    // hold 4, 2 and 1.
    std::vector<Range> leaves(static_cast<std::size_t>((count + LeafSize - 1) / LeafSize));
    for (std::size_t block = 0; block < leaves.size(); ++block)
    {
        const std::int64_t first = static_cast<std::int64_t>(block) * LeafSize;
        const std::int64_t end = std::min(first + LeafSize, count);
        Range range{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (std::int64_t position = first; position < end; ++position)
        {
            const float value = source(position);
            Include(range, {value, value});
        }
        leaves[block] = range;
    }
    levels.push_back(std::move(leaves));
    while (levels.back().size() > 1)
    {
        // This reference dies with the push_back that ends the round, so it is taken anew each
        // time.
        const std::vector<Range>& below = levels.back();
        std::vector<Range> above((below.size() + 1) / 2);
        for (std::size_t block = 0; block < above.size(); ++block)
        {
            above[block] = below[2 * block];
            if (2 * block + 1 < below.size())
            {
                Include(above[block], below[2 * block + 1]);
            }
        }
        levels.push_back(std::move(above));
    }
}

MinMaxPyramid::Range MinMaxPyramid::Query(std::int64_t first, std::int64_t end) const
{
    // Starts inverted so that the first value replaces both ends. An empty range returns it
    // unchanged, with minimum above maximum.
    Range range{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    std::int64_t position = std::max<std::int64_t>(first, 0);
    end = std::min(end, count);
    const auto takeValue = [&]
    {
        const float value = source(position++);
        Include(range, {value, value});
    };
    while (position < end && position % LeafSize != 0)
    {
        takeValue();
    }
    // Query(10, 100) reads 10 to 15 singly, takes the blocks 16 to 31, 32 to 63 and 64 to 95, then
    // reads 96 to 99 singly.
    while (end - position >= LeafSize)
    {
        // The largest block that starts here and ends inside the range.
        std::size_t level = 0;
        while (level + 1 < levels.size())
        {
            const std::int64_t size = LeafSize << (level + 1);
            if (position % size != 0 || position + size > end)
            {
                break;
            }
            ++level;
        }
        const std::int64_t size = LeafSize << level;
        Include(range, levels[level][static_cast<std::size_t>(position / size)]);
        position += size;
    }
    while (position < end)
    {
        takeValue();
    }
    return range;
}

void MinMaxPyramid::Include(Range& range, const Range& part)
{
    // With the running value as first argument, a NaN in part compares false and is passed over.
    range.minimum = std::min(range.minimum, part.minimum);
    range.maximum = std::max(range.maximum, part.maximum);
}

} // namespace Velmora::Desktop
