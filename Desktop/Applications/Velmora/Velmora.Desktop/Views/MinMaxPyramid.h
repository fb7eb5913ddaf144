#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Velmora::Desktop
{

// The least and greatest of a long run of values over any range of positions, from the extremes of
// blocks of 16, 32, 64 ... values worked out once. A query takes the largest whole blocks that fit and reads
// single values only at the ragged ends, so it costs a few dozen steps whatever the length of the range:
// a waveform of millions of points then draws by pixel columns in well under a frame.
//
// The values are read through the source function, when building and again at the ends of a query, so
// the pyramid holds only an eighth of a value pair per position.
class MinMaxPyramid
{
public:
    using Source = std::function<float(std::int64_t position)>;

    struct Range
    {
        float minimum;
        float maximum;
    };

    // Reads positions 0 to count - 1 through source; count 0 leaves the pyramid empty.
    void Build(std::int64_t count, Source source);

    std::int64_t GetCount() const { return count; }

    // The extremes of the positions first to end - 1; first < end <= GetCount().
    Range Query(std::int64_t first, std::int64_t end) const;

private:
    static constexpr int LeafShift = 4;
    static constexpr std::int64_t LeafSize = std::int64_t{1} << LeafShift;

    static void Include(Range& range, const Range& part);

    std::int64_t count = 0;
    Source source;
    // levels[k][j] covers positions j * 2^(k + 4) up to the next block.
    std::vector<std::vector<Range>> levels;
};

} // namespace Velmora::Desktop
