#pragma once

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Mathematics
{

// Radix-2 fast Fourier transform of complex frames, scaled by 1/√N in both directions, so that the
// inverse of a forward transform gives the frame back. The permutation and the twiddle factors are
// built once per frame size.
template <class T> class FourierTransform
{
public:
    // The value is the sign of the exponent.
    enum class Direction : std::int32_t
    {
        Forward = -1,
        Inverse = 1,
    };

    // The frame size must be a power of two.
    FourierTransform(std::uint64_t frameSize, Direction direction)
        : frameSize(frameSize), direction(direction)
    {
        Initialize();
    }

    void Initialize()
    {
        _ThrowIfFalse(std::has_single_bit(frameSize));
        BuildBitReversalTable();
        BuildTwiddleStages();
    }

    // Transforms a frame of the input's length, rebuilding the tables when that length is new; allocates
    // nothing when the output already has that length. Input and output must be different sequences.
    void Process(const std::vector<std::complex<T>>& input, std::vector<std::complex<T>>& output)
    {
        if (input.size() != frameSize)
        {
            _ThrowIfFalse(std::has_single_bit(input.size()));
            frameSize = input.size();
            Initialize();
        }
        output.resize(frameSize);
        const T scale = static_cast<T>(1.0 / std::sqrt(static_cast<double>(frameSize)));
        for (std::uint64_t index = 0; index < frameSize; ++index)
        {
            output[index] = scale * input[bitReversalTable[index]];
        }
        for (std::size_t stage = 0; stage < twiddleStages.size(); ++stage)
        {
            RunButterflies(twiddleStages[stage], output);
        }
    }

private:
    static constexpr double Pi = 3.141592653589793;

    void BuildBitReversalTable()
    {
        int bits = 0;
        for (std::uint64_t rest = frameSize >> 1; rest != 0; rest >>= 1)
        {
            ++bits;
        }
        bitReversalTable.resize(frameSize);
        for (std::uint64_t index = 0; index < frameSize; ++index)
        {
            std::uint64_t reversed = 0;
            for (int bit = 0; bit < bits; ++bit)
            {
                reversed |= ((index >> bit) & 1u) << (bits - 1 - bit);
            }
            bitReversalTable[index] = reversed;
        }
    }

    void BuildTwiddleStages()
    {
        twiddleStages.clear();
        for (std::uint64_t half = 1; half < frameSize; half *= 2)
        {
            std::vector<std::complex<T>>& stage = twiddleStages.emplace_back(half);
            for (std::uint64_t k = 0; k < half; ++k)
            {
                const double angle = static_cast<double>(static_cast<std::int32_t>(direction)) * 2.0 * Pi *
                                     static_cast<double>(k) / (2.0 * static_cast<double>(half));
                stage[k] = std::complex<T>(static_cast<T>(std::cos(angle)), static_cast<T>(std::sin(angle)));
            }
        }
    }

    // One stage combines pairs of half-size transforms; the stage's length is half the span of a group.
    void RunButterflies(const std::vector<std::complex<T>>& twiddles,
                        std::vector<std::complex<T>>& output) const
    {
        const std::uint64_t half = twiddles.size();
        const std::uint64_t span = 2 * half;
        for (std::uint64_t group = 0; group < frameSize; group += span)
        {
            for (std::uint64_t k = 0; k < half; ++k)
            {
                const std::complex<T> a = output[group + k];
                const std::complex<T> b = twiddles[k] * output[group + k + half];
                output[group + k] = a + b;
                output[group + k + half] = a - b;
            }
        }
    }

    std::uint64_t frameSize;
    Direction direction;
    std::vector<std::uint64_t> bitReversalTable;
    std::vector<std::vector<std::complex<T>>> twiddleStages;
};

} // namespace Orbilex::Mathematics
