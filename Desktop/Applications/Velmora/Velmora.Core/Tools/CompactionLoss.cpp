/*
 * Weighs the addresses that samples covered at an earlier moment against those that the samples
 * cover now. Remember stores each sample's extent, replacing what it held before; Find merges the
 * present extents into sorted ranges once and counts, for each sample still inside its old extent,
 * the old points that lie in none of them. Remember must therefore run before the edit whose
 * effect is wanted: with no extents stored, Find returns an empty list.
 */
#include "Tools/CompactionLoss.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using Range = std::pair<std::uint32_t, std::uint32_t>;

// The addresses that some sample covers, as sorted ranges that neither overlap nor touch.
std::vector<Range> CoveredRanges(const SampleImage::SampleList& samples)
{
    std::vector<Range> ranges;
    for (const auto& sample : samples)
    {
        ranges.emplace_back(sample->GetStartAddress(), sample->GetEndAddress());
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<Range> merged;
    for (const Range& range : ranges)
    {
        // Ends are inclusive, hence the + 1: 0 to 9 and 10 to 19 become 0 to 19. Comparing with
        // the last merged range alone suffices because the ranges are sorted by start.
        if (!merged.empty() && range.first <= merged.back().second + 1)
        {
            // A range may lie wholly inside the one before, so 0 to 99 followed by 10 to 19 must
            // keep its end at 99.
            merged.back().second = std::max(merged.back().second, range.second);
        }
        else
        {
            merged.push_back(range);
        }
    }
    return merged;
}

// Needs ranges that do not overlap, or shared points would be subtracted twice. With 10 to 19 and
// 30 to 39 covered, the extent 15 to 34 has 20 points, of which 5 and 5 are covered, leaving 10.
std::uint32_t UncoveredPoints(const std::vector<Range>& covered, std::uint32_t start, std::uint32_t end)
{
    std::uint64_t coveredPoints = 0;
    for (const Range& range : covered)
    {
        const std::uint32_t first = std::max(range.first, start);
        const std::uint32_t last = std::min(range.second, end);
        if (first <= last)
        {
            coveredPoints += std::uint64_t{last} - first + 1;
        }
    }
    return static_cast<std::uint32_t>(std::uint64_t{end} - start + 1 - coveredPoints);
}

} // namespace

void CompactionLoss::Remember(const SampleImage& image)
{
    extents.clear();
    for (const auto& sample : image.GetSamples())
    {
        extents.push_back({sample, sample->GetStartAddress(), sample->GetEndAddress()});
    }
}

std::vector<CompactionLoss::Loss> CompactionLoss::Find(const SampleImage& image) const
{
    std::map<const SampleImage::Sample*, const Extent*> remembered;
    for (const Extent& extent : extents)
    {
        // A sample that no longer exists is left out, so a new one allocated at its old address
        // cannot inherit its extent.
        if (const auto sample = extent.sample.lock())
        {
            remembered[sample.get()] = &extent;
        }
    }
    const auto& samples = image.GetSamples();
    const std::vector<Range> covered = CoveredRanges(samples);
    std::vector<Loss> losses;
    for (std::size_t number = 0; number < samples.size(); ++number)
    {
        const SampleImage::Sample& sample = *samples[number];
        const auto found = remembered.find(&sample);
        if (found == remembered.end() || sample.GetStartAddress() < found->second->start ||
            sample.GetEndAddress() > found->second->end)
        {
            continue;
        }
        // Coverage by any sample counts, not just by this one. Points that two samples both
        // covered before and none covers now are reported for each of them.
        const std::uint32_t points = UncoveredPoints(covered, found->second->start, found->second->end);
        if (points > 0)
        {
            losses.push_back({static_cast<int>(number), sample.GetName(), points,
                              points / SampleImage::ConvertPitchToSamplingRate(sample.GetPitch())});
        }
    }
    return losses;
}

} // namespace Velmora::Core::Tools
