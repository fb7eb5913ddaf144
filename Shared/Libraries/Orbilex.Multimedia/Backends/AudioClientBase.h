#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Multimedia/IAudioClient.h"
#include "Orbilex/Multimedia/IAudioRenderClient.h"

namespace Orbilex::Multimedia::Backends
{

// What the render streams of both backends share: the lifecycle checks of the audio client, the
// event, and the lending of a staging buffer. A backend initialises the stream and supplies the
// hooks, which run with the lock held unless said otherwise.
class AudioClientBase : public Core::ComObject<IAudioClient, IAudioRenderClient>
{
public:
    Core::HRESULT GetBufferSize(std::uint32_t* frameCount) final;
    Core::HRESULT GetCurrentPadding(std::uint32_t* frameCount) final;
    Core::HRESULT GetMixFormat(WaveFormatExtensible& format) final;
    Core::HRESULT GetDevicePeriod(std::int64_t* defaultPeriod, std::int64_t* minimumPeriod) final;
    Core::HRESULT Start() final;
    Core::HRESULT Stop() final;
    Core::HRESULT SetEventHandle(Core::Event::Handle handle) final;
    Core::HRESULT GetService(const Core::IID& interfaceId, void** object) final;

    // More frames than StreamBufferFrames, or than CheckLend allows, are refused.
    Core::HRESULT GetBuffer(std::uint32_t frameCount, std::byte** data) final;
    Core::HRESULT ReleaseBuffer(std::uint32_t frameCount, std::uint32_t flags) final;

protected:
    // sharedLock guards the stream together with what the backend shares it with; without one the
    // stream has a lock of its own.
    AudioClientBase(Core::CriticalSection* sharedLock, const WaveFormatExtensible& mixFormat,
                    std::int64_t defaultPeriod, std::int64_t minimumPeriod);

    Core::CriticalSection& GetLock() const { return lock; }
    bool IsInitialized() const { return initialized; }
    bool IsStarted() const { return started; }
    Core::Event::Handle GetEvent() const { return event; }
    std::uint32_t GetBlockAlign() const { return blockAlign; }
    // Ends a successful Initialize, with a staging buffer of stagingFrames frames.
    void CompleteInitialization(std::uint32_t blockAlign, std::size_t stagingFrames);

    // The length that GetBufferSize reports.
    virtual std::uint32_t StreamBufferFrames() const = 0;
    virtual Core::HRESULT QueuedFrames(std::uint32_t* frameCount) = 0;
    // Whether frameCount frames may be lent now.
    virtual Core::HRESULT CheckLend(std::uint32_t frameCount) = 0;
    // The frames that a render step returned.
    virtual Core::HRESULT Queue(const std::byte* data, std::uint32_t frameCount) = 0;
    virtual Core::HRESULT StartStream() = 0;
    // Once the stream counts as stopped; runs without the lock, so that threads that take it can
    // be joined.
    virtual Core::HRESULT StopStream() = 0;

private:
    mutable Core::CriticalSection ownLock;
    Core::CriticalSection& lock;
    const WaveFormatExtensible mixFormat;
    const std::int64_t defaultPeriod;
    const std::int64_t minimumPeriod;
    bool initialized = false;
    bool started = false;
    Core::Event::Handle event = nullptr;
    std::uint32_t blockAlign = 0;
    std::vector<std::byte> staging;
    bool borrowed = false;
    std::uint32_t borrowedFrames = 0;
};

} // namespace Orbilex::Multimedia::Backends
