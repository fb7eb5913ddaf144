#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "DataModels/SampleImage.h"

// Sounds with known periods for the loop tests, and an image that stores one as the import would.
namespace Velmora::Core::Tools::LoopSounds
{

inline constexpr double Rate = 48000.0;

// Harmonics 1 to 4 of the period, falling in level, decaying by half in halfLife points (none at 0).
inline std::vector<float> Tone(double period, std::size_t points, double halfLife = 0.0)
{
    std::vector<float> sound(points);
    for (std::size_t i = 0; i < points; ++i)
    {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / period;
        const double level = halfLife > 0.0 ? std::exp2(-static_cast<double>(i) / halfLife) : 1.0;
        sound[i] = static_cast<float>(
            level * (0.4 * std::sin(phase) + 0.2 * std::sin(2 * phase + 0.3) + 0.1 * std::sin(3 * phase + 1.1) +
                     0.05 * std::sin(4 * phase + 2.0)));
    }
    return sound;
}

inline std::vector<float> Noise(std::size_t points, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> normal(0.0f, 0.2f);
    std::vector<float> sound(points);
    for (float& point : sound)
    {
        point = normal(generator);
    }
    return sound;
}

// An image with the sound stored as sample 0, from address 0, looping from loop to its last point.
inline void Store(DataModels::SampleImage& image, const std::vector<float>& sound, std::uint32_t loop,
                  std::int16_t coefficient1 = 0, std::int16_t coefficient2 = 0)
{
    std::vector<std::uint8_t> bytes(sound.size());
    image.EncodeSampleData(coefficient1, coefficient2, sound.begin(), sound.end(), bytes.begin());
    const auto end = static_cast<std::uint32_t>(sound.size() - 1);
    const DataModels::SampleImage::Sample record(0, 0, false, false, false, coefficient1, coefficient2, 0, 0, loop,
                                                 end, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Tone");
    image.InsertSample(record, bytes.begin(), bytes.end(), static_cast<int>(image.GetSamples().size()));
}

} // namespace Velmora::Core::Tools::LoopSounds
