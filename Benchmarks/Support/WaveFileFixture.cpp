/*
 * Computes two sine tones as float frames in memory, then writes them in one call through a wave
 * stream laid over a file stream.
 */
#include "Support/WaveFileFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Benchmarks
{

void WaveFileFixture::WriteTwoTones(const stdext::tstring& path, int seconds, int samplingRate)
{
    using Orbilex::Audio::StereoSample;
    // The cast makes the product a std::size_t; 60 s at 44,100 Hz are 2,646,000 frames.
    std::vector<StereoSample<float>> frames(static_cast<std::size_t>(samplingRate) * seconds);
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        // Derived from the index instead of summed up, so no rounding error builds up over a long
        // file.
        const double time = static_cast<double>(k) / samplingRate;
        frames[k] = {static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * 440.0 * time)),
                     static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 660.0 * time))};
    }
    Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(samplingRate, Orbilex::Audio::AudioSampleType::Stereo24Bit);
    wave.Write<StereoSample<float>>(frames.size(), frames.data());
    wave.Detach();
    file.Close();
}

} // namespace Velmora::Benchmarks
