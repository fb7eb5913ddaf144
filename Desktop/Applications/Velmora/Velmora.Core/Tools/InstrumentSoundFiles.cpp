/*
 * Turns each planned sound into its own WAVE file and returns the paths in the same order. For
 * every sound, the recording's points are taken from a cache that lives for one call, checked for
 * length, and passed with a unique path to a helper that cuts out the kept frames and writes them.
 * File names go through the character filter before they are compared, so uniqueness holds for the
 * names as they stand on disk. A recording that has become too short ends the call with an
 * exception, and files written for earlier sounds stay in the folder.
 */
#include "Tools/InstrumentSoundFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.SamplerChunk.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::Tools
{
namespace
{

using Orbilex::Audio::AudioSampleType;
using Orbilex::Audio::StereoSample;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

constexpr double NanosecondsPerSecond = 1e9;

void WriteSound(const InstrumentImportPlan::Sound& sound, const std::vector<std::vector<float>>& channels,
                const stdext::tstring& path)
{
    const auto rate = static_cast<std::int32_t>(std::lround(sound.recording->samplingRate));
    FileStream file(path, Stream::Mode::Write);
    WaveStream wave(file);
    const auto first = static_cast<std::ptrdiff_t>(sound.start);
    const auto count = static_cast<std::ptrdiff_t>(sound.GetFrameCount());
    // Two channels are interleaved into frames first, and channels beyond the second are ignored.
    // A single channel is already contiguous and is written straight from the cache.
    if (channels.size() > 1)
    {
        wave.SetFormat(rate, AudioSampleType::StereoFloat);
        std::vector<StereoSample<float>> frames(static_cast<std::size_t>(count));
        for (std::ptrdiff_t i = 0; i < count; ++i)
        {
            frames[static_cast<std::size_t>(i)] = {channels[0][static_cast<std::size_t>(first + i)],
                                                   channels[1][static_cast<std::size_t>(first + i)]};
        }
        wave.Write<StereoSample<float>>(frames.size(), frames.data());
    }
    else
    {
        wave.SetFormat(rate, AudioSampleType::MonauralFloat);
        wave.Write<float>(static_cast<std::uint64_t>(count), channels[0].data() + first);
    }
    if (sound.loopStart)
    {
        auto& chunk = wave.AppendSamplerChunk(true);
        auto header = chunk.GetHeader();
        // The period is in whole nanoseconds: a rate of 44100 gives 22675.7, stored as 22676. The
        // header is a copy, so the change counts only once SetHeader hands it back.
        header.samplePeriod = static_cast<std::uint32_t>(std::lround(NanosecondsPerSecond / rate));
        chunk.SetHeader(header);
        WaveStream::SamplerChunk::Loop loop;
        // Loop points count from the file's first frame, not the recording's: start 1000, loop
        // start 1500 and end 2999 become 500 and 1999. The end is the last frame played, not one
        // past it.
        loop.start = static_cast<std::uint32_t>(*sound.loopStart - sound.start);
        loop.end = static_cast<std::uint32_t>(sound.end - sound.start);
        chunk.SetFirstLoop(loop);
    }
    wave.Detach();
    file.Close();
}

} // namespace

stdext::tstring InstrumentSoundFiles::SafeName(const stdext::tstring& name)
{
    stdext::tstring safe;
    for (const wchar_t character : name)
    {
        const bool isPrintable = character >= L' ' && character < 0x7F;
        // One character replaces one, so the length is kept: "Flügel/C4" becomes "Fl_gel_C4".
        safe += isPrintable && character != L'/' && character != L'\\' ? character : L'_';
    }
    // A name of dots alone would name the folder or its parent.
    return safe.find_first_not_of(L" .") == stdext::tstring::npos ? L"sample" + safe : safe;
}

std::vector<stdext::tstring>
InstrumentSoundFiles::Write(const std::vector<InstrumentImportPlan::Sound>& sounds,
                            const stdext::tstring& folder)
{
    std::map<const InstrumentDescription::Recording*, std::vector<std::vector<float>>> read;
    std::set<stdext::tstring> taken;
    std::vector<stdext::tstring> paths;
    for (const auto& sound : sounds)
    {
        // Sounds cut from the same recording share one entry, keyed by the recording's address. A
        // new entry starts empty, which marks it as not read yet.
        auto& channels = read[sound.recording.get()];
        if (channels.empty())
        {
            channels = sound.recording->readChannels();
        }
        // A file that changed since it was described may hold fewer points than the sound needs.
        const bool isWhole =
            !channels.empty() && std::all_of(channels.begin(), channels.end(),
                                             [&](const auto& channel) { return channel.size() > sound.end; });
        // The end is an index, so a sound that ends at 999 needs 1000 points in every channel.
        if (!isWhole)
        {
            throw Tarvenel::ComponentModel::PresentationComException(
                sound.recording->name + L": its points can no longer be read whole", Orbilex::Core::E_FAIL);
        }
        const stdext::tstring stem = SafeName(sound.recording->name);
        stdext::tstring name = stem;
        // Three recordings called "Kick" become "Kick", "Kick 2" and "Kick 3". The set holds
        // filtered names, because "A/B" and "A\B" both turn into "A_B".
        for (int number = 2; !taken.insert(name).second; ++number)
        {
            name = stem + L" " + std::to_wstring(number);
        }
        paths.push_back(folder + L"/" + name + L".wav");
        WriteSound(sound, channels, paths.back());
    }
    return paths;
}

} // namespace Velmora::Core::Tools
