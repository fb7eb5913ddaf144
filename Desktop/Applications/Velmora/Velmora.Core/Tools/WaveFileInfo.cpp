#include "Tools/WaveFileInfo.h"

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Tools/NoteName.h"
#include "Tools/SamplerChunk.h"

namespace Velmora::Core::Tools
{

WaveFileInfo::WaveFileInfo(const stdext::tstring& path)
    : path(path), originalKey(NoteName::FromFileName(path))
{
    Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Read);
    if (originalKey)
    {
        keySource = KeySource::FileName;
    }
    else if ((originalKey = SamplerChunk::ReadUnityNote(file)))
    {
        keySource = KeySource::SamplerChunk;
    }
    Orbilex::Multimedia::WaveStream wave(file);
    samplingRate = wave.GetSamplingRate();
    channelCount = static_cast<int>(Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType()));
    pointCount = static_cast<std::uint64_t>(wave.GetSize());
}

} // namespace Velmora::Core::Tools
