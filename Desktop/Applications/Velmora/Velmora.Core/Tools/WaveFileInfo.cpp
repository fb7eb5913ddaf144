/*
 * Gathers in one constructor what is told of a WAVE file before it is added. The file is opened,
 * the format values are taken from the reader, and the layout is then built from the same open
 * reader.
 */
#include "Tools/WaveFileInfo.h"

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{

WaveFileInfo::WaveFileInfo(const stdext::tstring& path, const DataModels::WaveImportSettings& settings)
    : path(path), originalKey(NoteName::FromFileName(path))
{
    Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Read);
    Orbilex::Multimedia::WaveStream wave(file);
    samplingRate = wave.GetSamplingRate();
    channelCount = static_cast<int>(Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType()));
    pointCount = static_cast<std::uint64_t>(wave.GetSize());
    layout = DataModels::WaveLayout(wave, settings);
    const auto& sampler = layout.GetSampler();
    // The name wins over the chunks. When neither gives a key, the source stays None.
    if (originalKey)
    {
        keySource = KeySource::FileName;
    }
    else if ((originalKey = sampler.GetUnityNote()))
    {
        keySource = sampler.GetInstrument() ? KeySource::InstrumentChunk : KeySource::SamplerChunk;
    }
}

} // namespace Velmora::Core::Tools
