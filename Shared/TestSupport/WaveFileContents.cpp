/*
 * Copies a WAVE file's format, frames and sampler data into a plain struct that outlives both
 * streams.
 */
#include "TestSupport/WaveFileContents.h"

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::TestSupport
{

WaveFileContents WaveFileContents::Read(const std::filesystem::path& path)
{
    Orbilex::Core::FileStream file(path.wstring(), Orbilex::Core::Stream::Mode::Read);
    Orbilex::Multimedia::WaveStream wave(file);
    WaveFileContents contents;
    contents.rate = wave.GetSamplingRate();
    contents.channelCount = Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType());
    contents.frames.resize(static_cast<std::size_t>(wave.GetSize()));
    // Cuts the buffer from the reported size to the count actually read: 900 of 1000 leaves 900
    // frames, with no zeroed tail.
    contents.frames.resize(
        static_cast<std::size_t>(wave.Read(contents.frames.size(), contents.frames.data())));
    // Without a sampler chunk both optionals stay empty, so a missing note differs from note 0.
    if (const auto* sampler = wave.GetSamplerChunk(); sampler != nullptr)
    {
        contents.unityNote = sampler->GetHeader().unityNote;
        contents.loop = sampler->GetFirstLoop();
    }
    return contents;
}

} // namespace Velmora::TestSupport
