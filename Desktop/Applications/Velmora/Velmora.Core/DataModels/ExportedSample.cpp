/*
 * Holds a sample's finished points with their file rate and writes one or two of them as a WAVE
 * file. WriteWave checks that the sides match, writes the frames, mono or interleaved, and then
 * appends the sampler chunk. Loop and tuning are derived from the stored RateConversion, so the
 * values must be the ones that conversion describes.
 */
#include "DataModels/ExportedSample.h"

#include <algorithm>
#include <cmath>

#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

constexpr double CentsPerOctave = 1200.0;

void WriteSamplerChunk(WaveStream& wave, std::uint32_t unityNote, const ExportedSample& sample)
{
    auto& chunk = wave.AppendSamplerChunk(sample.IsLooped());
    auto header = chunk.GetHeader();
    // The period is in whole nanoseconds: 48000 Hz gives 20833.
    header.samplePeriod = static_cast<std::uint32_t>(std::lround(1e9 / sample.GetFileRate()));
    header.unityNote = unityNote;
    chunk.SetHeader(header);
    if (sample.IsLooped())
    {
        WaveStream::SamplerChunk::Loop loop;
        loop.start = static_cast<std::uint32_t>(sample.GetLoopPoint());
        // The end is the last point played, not one past it, hence the minus one.
        loop.end = static_cast<std::uint32_t>(sample.GetValues().size() - 1);
        chunk.SetFirstLoop(loop);
    }
}

} // namespace

ExportedSample::ExportedSample(std::vector<float> values, std::int32_t fileRate,
                               const RateConversion& conversion)
    : values(std::move(values)), fileRate(fileRate), conversion(conversion)
{
}

double ExportedSample::GetTuneCents() const
{
    // Positive when the instrument plays faster than the file: 32010 against 32000 Hz is about
    // +0.54 cents.
    return CentsPerOctave * std::log2(conversion.GetSamplingRate() / fileRate);
}

bool ExportedSample::MatchesSide(const ExportedSample& other) const
{
    // The rates are compared exactly, so both sides must come from equal conversions, not merely
    // close ones.
    return values.size() == other.values.size() && fileRate == other.fileRate &&
           GetLoopPoint() == other.GetLoopPoint() &&
           conversion.GetSamplingRate() == other.conversion.GetSamplingRate();
}

void ExportedSample::WriteWave(const stdext::tstring& fileName, Orbilex::Audio::AudioSampleType sampleType,
                               std::uint32_t unityNote, const ExportedSample& left,
                               const ExportedSample* right)
{
    // Checked before the file is opened, so a mismatched pair throws without touching the disk.
    // The equal sizes are also what keeps the transform below from reading past the right side.
    _ThrowIfFalse(right == nullptr || left.MatchesSide(*right));
    FileStream file(fileName, Stream::Mode::Write);
    WaveStream wave(file);
    wave.SetFormat(left.fileRate, sampleType);
    if (right == nullptr)
    {
        wave.Write<float>(left.values.size(), left.values.data());
    }
    else
    {
        std::vector<Orbilex::Audio::StereoSample<float>> frames(left.values.size());
        std::transform(left.values.begin(), left.values.end(), right->values.begin(), frames.begin(),
                       [](float l, float r) {
                           return Orbilex::Audio::StereoSample<float>{l, r};
                       });
        wave.Write(frames.size(), frames.data());
    }
    // The left side's loop and rate serve for both, as MatchesSide requires them to be equal.
    WriteSamplerChunk(wave, unityNote, left);
    // The wave stream works on the file, so it lets go before the file is closed.
    wave.Detach();
    file.Close();
}

} // namespace Velmora::Core::DataModels
