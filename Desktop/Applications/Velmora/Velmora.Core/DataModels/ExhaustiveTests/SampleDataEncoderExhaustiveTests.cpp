// Every one of the 2^32 float patterns through every path this processor runs, against the logarithm.
// About a minute of processor time: run before a release, not with the other tests (see the README).
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "DataModels/MuLawEncoder.h"
#include "DataModels/SampleDataEncoder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Path = SampleDataEncoder::Path;

constexpr std::uint64_t PatternCount = std::uint64_t{1} << 32;
constexpr std::uint64_t BatchSize = std::uint64_t{1} << 20;

struct Mismatch
{
    std::uint32_t bits;
    Path path;
    int encoded;
    int reference;
};

// Without coefficients the filter passes each value through, so each byte is that value's companding.
// Returns the first mismatch of the batch, if any.
std::optional<Mismatch> CheckBatch(std::uint64_t first, const std::vector<Path>& paths)
{
    std::vector<float> values(BatchSize);
    for (std::uint64_t index = 0; index < BatchSize; ++index)
    {
        values[index] = std::bit_cast<float>(static_cast<std::uint32_t>(first + index));
    }
    std::vector<std::uint8_t> bytes(BatchSize);
    std::vector<std::int8_t> reference(BatchSize);
    std::transform(values.begin(), values.end(), reference.begin(), MuLawEncoder::EncodeReference);
    for (const Path path : paths)
    {
        SampleDataEncoder(0.0, 0.0, path).Encode(values, bytes.data());
        for (std::uint64_t index = 0; index < BatchSize; ++index)
        {
            const auto encoded = static_cast<std::int8_t>(bytes[index]);
            if (encoded != reference[index])
            {
                return Mismatch{static_cast<std::uint32_t>(first + index), path, encoded, reference[index]};
            }
        }
    }
    return std::nullopt;
}

// The processors this process may run on, so that "taskset" bounds the load.
unsigned GetUsableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1u;
}

TEST(SampleDataEncoderExhaustive, EveryFloatPatternEncodesAsTheReferenceOnEveryPath)
{
    std::vector<Path> paths;
    for (const Path path : {Path::Portable, Path::Avx2})
    {
        if (SampleDataEncoder::IsSupported(path))
        {
            paths.push_back(path);
        }
    }
    std::atomic<std::uint64_t> nextBatch{0};
    std::vector<std::optional<Mismatch>> mismatches(std::max(1u, GetUsableProcessorCount()));
    std::vector<std::thread> threads;
    for (std::optional<Mismatch>& mismatch : mismatches)
    {
        threads.emplace_back(
            [&]
            {
                for (std::uint64_t batch = nextBatch++; batch < PatternCount / BatchSize && !mismatch;
                     batch = nextBatch++)
                {
                    mismatch = CheckBatch(batch * BatchSize, paths);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const std::optional<Mismatch>& mismatch : mismatches)
    {
        if (mismatch)
        {
            ADD_FAILURE() << SampleDataEncoder::GetName(mismatch->path) << " path, bits 0x" << std::hex
                          << mismatch->bits << std::dec << ": encoded " << mismatch->encoded << ", reference "
                          << mismatch->reference;
        }
    }
}

} // namespace
} // namespace Velmora::Core::DataModels
