#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Backends/Alsa/AlsaEndpointInfo.h"
#include "Backends/Alsa/AlsaPcm.h"
#include "Backends/Alsa/AlsaWakePump.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Multimedia/IAudioClient.h"
#include "Orbilex/Multimedia/IAudioRenderClient.h"

namespace Orbilex::Multimedia::Backends
{

// A render stream on an ALSA PCM, written without blocking. Shared mode opens the endpoint's PCM
// through ALSA's plug-ins in any format they convert; exclusive mode opens the hardware device
// behind it without conversions. The buffer that GetBuffer lends is a staging copy that
// ReleaseBuffer writes to the PCM.
class AlsaAudioClient : public Core::ComObject<IAudioClient, IAudioRenderClient>
{
public:
    explicit AlsaAudioClient(AlsaEndpointInfo endpoint);
    ~AlsaAudioClient() override;

    Core::HRESULT Initialize(ShareMode shareMode, std::uint32_t streamFlags, std::int64_t bufferDuration,
                             std::int64_t periodicity, const WaveFormatExtensible& format,
                             const Core::Guid* sessionId) override;
    Core::HRESULT GetBufferSize(std::uint32_t* frameCount) override;
    Core::HRESULT GetCurrentPadding(std::uint32_t* frameCount) override;
    Core::HRESULT GetMixFormat(WaveFormatExtensible& format) override;
    Core::HRESULT GetDevicePeriod(std::int64_t* defaultPeriod, std::int64_t* minimumPeriod) override;
    Core::HRESULT Start() override;
    Core::HRESULT Stop() override;
    Core::HRESULT SetEventHandle(Core::Event::Handle event) override;
    Core::HRESULT GetService(const Core::IID& interfaceId, void** object) override;

    Core::HRESULT GetBuffer(std::uint32_t frameCount, std::byte** data) override;
    Core::HRESULT ReleaseBuffer(std::uint32_t frameCount, std::uint32_t flags) override;

private:
    Core::HRESULT ConfigureHardware(ShareMode shareMode, std::int64_t bufferDuration,
                                    const WaveFormatExtensible& format, snd_pcm_format_t sampleFormat);
    Core::HRESULT ConfigureSoftware();
    Core::HRESULT Resume();
    Core::HRESULT Pause();
    Core::HRESULT Write(const std::byte* data, std::uint32_t frameCount);
    Core::HRESULT Recover(int error);

    const AlsaEndpointInfo endpoint;
    // Guards everything below between the owner's thread and the render thread.
    Core::CriticalSection lock;
    AlsaPcm pcm;
    ShareMode shareMode = ShareMode::Shared;
    bool initialized = false;
    bool started = false;
    bool canPause = false;
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    std::uint32_t bufferMilliseconds = 1;
    std::uint32_t blockAlign = 0;
    std::vector<std::byte> staging;
    // Frames returned by a step that ended after Stop, written when the stream starts again.
    std::vector<std::byte> pending;
    bool borrowed = false;
    std::uint32_t borrowedFrames = 0;
    Core::Event::Handle event = nullptr;
    AlsaWakePump pump;
};

} // namespace Orbilex::Multimedia::Backends
