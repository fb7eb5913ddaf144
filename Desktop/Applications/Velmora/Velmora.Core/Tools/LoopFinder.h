#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Velmora::Core::Tools
{

// Searches the loop starts and ends whose seam (LoopSeam) is the least audible. The loop's length is tried
// at whole numbers of the fundamental's period when the sound has one (FundamentalPeriod) and spread over
// the lengths allowed when it has none; each length is tried at every end near the end of the stretch, or
// at every start near the point asked for. The candidates come best first, each a distinct loop.
class LoopFinder
{
public:
    // Points are counted in the channels, from the sample's start.
    struct Search
    {
        // The stretch that holds the loop, inclusive.
        std::size_t first = 0;
        std::size_t last = 0;
        // The loop's start as near this point as the search finds a good seam.
        std::optional<std::size_t> near;
        // The shortest loop, in points; at least 1.
        std::size_t minimumLength = 1;
        double samplingRate = 48000.0;
        std::size_t count = 5;
    };

    struct Candidate
    {
        std::size_t loop;
        // Inclusive, as the sample's end.
        std::size_t end;
        double decibels;

        std::size_t GetLength() const { return end - loop + 1; }
    };

    struct Result
    {
        // In points; none for a sound without a fundamental.
        std::optional<double> period;
        std::vector<Candidate> candidates;
    };

    // The channels are the sides of one sound, each holding at least last + 1 points.
    static Result Find(std::span<const std::vector<float>> channels, const Search& search);
};

} // namespace Velmora::Core::Tools
