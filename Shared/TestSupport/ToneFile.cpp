/*
 * Computes a sine in memory, then writes it in one go through a wave stream laid over a file
 * stream.
 */
#include "TestSupport/ToneFile.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::TestSupport
{

void ToneFile::Write(const std::filesystem::path& path, std::size_t points, int samplingRate)
{
    std::vector<float> values(points);
    for (std::size_t n = 0; n < points; ++n)
    {
        // The phase comes from n itself in double, so rounding does not build up: at 16000 Hz,
        // point 20 is a quarter cycle and gives 0.5.
        values[n] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * 200.0 * static_cast<double>(n) / samplingRate));
    }
    Orbilex::Core::FileStream file(stdext::from_utf8(path.string()), Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(samplingRate, Orbilex::Audio::AudioSampleType::MonauralFloat);
    wave.Write<float>(values.size(), values.data());
    wave.Detach();
}

} // namespace Velmora::TestSupport
