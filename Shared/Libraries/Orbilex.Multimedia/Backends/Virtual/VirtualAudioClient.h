#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "Backends/AudioClientBase.h"
#include "Backends/Virtual/VirtualEndpoint.h"
#include "Orbilex/Core/Event.h"

namespace Orbilex::Multimedia::Backends
{

// A render stream on a virtual endpoint. Each played period takes one period of frames off the
// queue and signals the stream's event; what is rendered goes to the endpoint's recording. The
// endpoint's lock guards the stream.
class VirtualAudioClient : public AudioClientBase
{
public:
    explicit VirtualAudioClient(Core::ComPointer<VirtualEndpoint> endpoint);
    ~VirtualAudioClient() override;

    Core::HRESULT Initialize(ShareMode shareMode, std::uint32_t streamFlags, std::int64_t bufferDuration,
                             std::int64_t periodicity, const WaveFormatExtensible& format,
                             const Core::Guid* sessionId) override;

    // One period has been played; called with the endpoint's lock held.
    void PlayPeriod();

private:
    std::uint32_t StreamBufferFrames() const override { return bufferFrames; }
    Core::HRESULT QueuedFrames(std::uint32_t* frameCount) override;
    Core::HRESULT CheckLend(std::uint32_t frameCount) override;
    Core::HRESULT Queue(const std::byte* data, std::uint32_t frameCount) override;
    Core::HRESULT StartStream() override;
    Core::HRESULT StopStream() override;

    bool IsAcceptable(ShareMode shareMode, const WaveFormatExtensible& format) const;
    void RunClock();
    void StopClock();

    const Core::ComPointer<VirtualEndpoint> endpoint;
    std::uint32_t bufferFrames = 0;
    std::uint32_t periodFrames = 0;
    std::uint32_t queuedFrames = 0;
    std::uint32_t periodMilliseconds = 1;
    // The automatic clock: its thread, and the event that cuts its sleep short when it stops.
    std::thread clock;
    std::atomic<bool> clockStopping = false;
    Core::Event clockStop;
};

} // namespace Orbilex::Multimedia::Backends
