#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Tools/ImportPlan.h"

namespace Velmora::Core::Tools
{

// The rate that each of a set of WAVE files is added at, so that the set fits the free sample memory with
// the least audible loss. Each file offers a ladder of rates, each with the points it would store and the
// energy that resampling to it removes (RateLoss); of the combinations that fit, the plan takes one whose
// worst loss is the smallest, then gives rate back, the most losing file first, while the memory has room.
class RateFit
{
public:
    struct Rate
    {
        double samplingRate;
        std::uint64_t pointCount;
        // In dB against the file's energy; minus infinity for none.
        double lossDecibels;
    };

    struct File
    {
        // The file at its own rate, as the plan without a fit has it.
        ImportPlan::File file;
        // From the file's own rate down; empty for a file that cannot be added.
        std::vector<Rate> rates;
    };

    RateFit(std::span<const File> files, std::uint64_t actualSampleDataSize);

    // For each file, the index of its rate; 0 for a file without rates.
    const std::vector<std::size_t>& GetChoices() const { return choices; }
    // The files at the rates chosen.
    const ImportPlan& GetPlan() const { return plan; }
    // The largest loss among the rates chosen.
    double GetWorstLoss() const { return worstLoss; }
    // The bytes that the free memory lacks for the files at their lowest rates; 0 when they fit.
    std::uint64_t GetMissingByteCount() const { return missingByteCount; }

    // The rates that a file is offered: its own, then the standard rates below it down to 16 kHz.
    static std::vector<double> GetLadder(double ownRate);

private:
    static std::vector<std::size_t> ChooseWithin(std::span<const File> files, double loss);
    static std::uint64_t CountBytes(std::span<const File> files, const std::vector<std::size_t>& choices);
    void GiveBackRate(std::span<const File> files, std::uint64_t freeByteCount);
    static ImportPlan MakePlan(std::span<const File> files, const std::vector<std::size_t>& choices,
                               std::uint64_t actualSampleDataSize);

    std::vector<std::size_t> choices;
    ImportPlan plan;
    double worstLoss;
    std::uint64_t missingByteCount = 0;
};

} // namespace Velmora::Core::Tools
