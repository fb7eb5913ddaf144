#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "Backends/Virtual/VirtualEndpoint.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/Event.h"
#include "Orbilex/Multimedia/IAudioClient.h"
#include "Orbilex/Multimedia/IAudioRenderClient.h"

namespace Orbilex::Multimedia::Backends
{

// A render stream on a virtual endpoint. Each played period takes one period of frames off the
// queue and signals the stream's event; what is rendered goes to the endpoint's recording. All
// state is guarded by the endpoint's lock.
class VirtualAudioClient : public Core::ComObject<IAudioClient, IAudioRenderClient>
{
public:
    explicit VirtualAudioClient(Core::ComPointer<VirtualEndpoint> endpoint);
    ~VirtualAudioClient() override;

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

    // One period has been played; called with the endpoint's lock held.
    void PlayPeriod();

private:
    bool IsAcceptable(ShareMode shareMode, const WaveFormatExtensible& format) const;
    void RunClock();
    void StopClock();

    const Core::ComPointer<VirtualEndpoint> endpoint;
    bool initialized = false;
    bool started = false;
    std::uint32_t bufferFrames = 0;
    std::uint32_t periodFrames = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t queuedFrames = 0;
    std::uint32_t borrowedFrames = 0;
    bool borrowed = false;
    std::vector<std::byte> staging;
    Core::Event::Handle event = nullptr;
    std::uint32_t periodMilliseconds = 1;
    // The automatic clock: its thread, and the event that cuts its sleep short when it stops.
    std::thread clock;
    std::atomic<bool> clockStopping = false;
    Core::Event clockStop;
};

} // namespace Orbilex::Multimedia::Backends
