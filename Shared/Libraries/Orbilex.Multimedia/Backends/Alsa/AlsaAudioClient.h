#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Backends/Alsa/AlsaEndpointInfo.h"
#include "Backends/Alsa/AlsaPcm.h"
#include "Backends/Alsa/AlsaWakePump.h"
#include "Backends/AudioClientBase.h"

namespace Orbilex::Multimedia::Backends
{

// A render stream on an ALSA PCM, written without blocking. Shared mode opens the endpoint's PCM
// through ALSA's plug-ins in any format they convert; exclusive mode opens the hardware device
// behind it without conversions. The buffer that GetBuffer lends is a staging copy that
// ReleaseBuffer writes to the PCM.
class AlsaAudioClient : public AudioClientBase
{
public:
    explicit AlsaAudioClient(AlsaEndpointInfo endpoint);

    Core::HRESULT Initialize(ShareMode shareMode, std::uint32_t streamFlags, std::int64_t bufferDuration,
                             std::int64_t periodicity, const WaveFormatExtensible& format,
                             const Core::Guid* sessionId) override;

private:
    std::uint32_t StreamBufferFrames() const override;
    Core::HRESULT QueuedFrames(std::uint32_t* frameCount) override;
    Core::HRESULT CheckLend(std::uint32_t frameCount) override;
    Core::HRESULT Queue(const std::byte* data, std::uint32_t frameCount) override;
    Core::HRESULT StartStream() override;
    Core::HRESULT StopStream() override;

    Core::HRESULT ConfigureHardware(ShareMode shareMode, std::int64_t bufferDuration,
                                    const WaveFormatExtensible& format, snd_pcm_format_t sampleFormat);
    Core::HRESULT ConfigureSoftware();
    Core::HRESULT Resume();
    Core::HRESULT Pause();
    Core::HRESULT Write(const std::byte* data, std::uint32_t frameCount);
    Core::HRESULT Recover(int error);

    const AlsaEndpointInfo endpoint;
    AlsaPcm pcm;
    ShareMode shareMode = ShareMode::Shared;
    bool canPause = false;
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    std::uint32_t bufferMilliseconds = 1;
    // Frames returned by a step that ended after Stop, written when the stream starts again.
    std::vector<std::byte> pending;
    // Last, so that it stops before the PCM closes.
    AlsaWakePump pump;
};

} // namespace Orbilex::Multimedia::Backends
