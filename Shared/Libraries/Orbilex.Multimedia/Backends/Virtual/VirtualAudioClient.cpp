#include "Backends/Virtual/VirtualAudioClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbilex::Multimedia::Backends
{

namespace
{

constexpr double HundredNanosecondsPerSecond = 10000000.0;

std::uint32_t FramesIn(std::int64_t duration, std::uint32_t samplesPerSecond)
{
    return static_cast<std::uint32_t>(
        std::llround(static_cast<double>(duration) * samplesPerSecond / HundredNanosecondsPerSecond));
}

bool HasPlayableSamples(const WaveFormatExtensible& format)
{
    const std::uint16_t bits = format.bitsPerSample;
    const bool pcm = format.IsPcm() && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool ieeeFloat = format.IsIeeeFloat() && (bits == 32 || bits == 64);
    return (pcm || ieeeFloat) && format.channelCount > 0 && format.samplesPerSecond > 0 &&
           format.blockAlign == format.channelCount * bits / 8;
}

// Shared mode plays exactly the mix format, whichever of its spellings the client uses.
bool IsSameStream(const WaveFormatExtensible& format, const WaveFormatExtensible& mixFormat)
{
    return format.channelCount == mixFormat.channelCount &&
           format.samplesPerSecond == mixFormat.samplesPerSecond &&
           format.bitsPerSample == mixFormat.bitsPerSample && format.IsIeeeFloat() == mixFormat.IsIeeeFloat();
}

} // namespace

VirtualAudioClient::VirtualAudioClient(Core::ComPointer<VirtualEndpoint> endpoint)
    : endpoint(std::move(endpoint))
{
}

VirtualAudioClient::~VirtualAudioClient()
{
    {
        const Core::CriticalSection::AutoLock guard(endpoint->lock);
        endpoint->NoteStarted(this, false);
    }
    StopClock();
}

Core::HRESULT VirtualAudioClient::Initialize(ShareMode shareMode, std::uint32_t streamFlags,
                                             std::int64_t bufferDuration, std::int64_t periodicity,
                                             const WaveFormatExtensible& format, const Core::Guid*)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    const VirtualEndpointSettings& settings = endpoint->GetSettings();
    if (initialized)
    {
        return AUDCLNT_E_ALREADY_INITIALIZED;
    }
    if (Core::FAILED(settings.initializeResult))
    {
        return settings.initializeResult;
    }
    if (!IsAcceptable(shareMode, format))
    {
        return AUDCLNT_E_UNSUPPORTED_FORMAT;
    }
    bufferFrames = FramesIn(bufferDuration, format.samplesPerSecond);
    if (bufferFrames == 0)
    {
        return Core::E_INVALIDARG;
    }
    periodFrames =
        shareMode == ShareMode::Shared
            ? std::clamp(FramesIn(settings.defaultPeriod, format.samplesPerSecond), 1u, bufferFrames)
            : bufferFrames;
    periodMilliseconds = std::max(1u, periodFrames * 1000 / format.samplesPerSecond);
    blockAlign = format.blockAlign;
    staging.assign(static_cast<std::size_t>(bufferFrames) * blockAlign, std::byte{0});
    initialized = true;
    endpoint->NoteInitialization({shareMode, streamFlags, bufferDuration, periodicity, format});
    return Core::S_OK;
}

bool VirtualAudioClient::IsAcceptable(ShareMode shareMode, const WaveFormatExtensible& format) const
{
    if (!HasPlayableSamples(format))
    {
        return false;
    }
    return shareMode == ShareMode::Shared ? IsSameStream(format, endpoint->GetSettings().mixFormat)
                                          : format.channelCount <= 2;
}

Core::HRESULT VirtualAudioClient::GetBufferSize(std::uint32_t* frameCount)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (frameCount == nullptr)
    {
        return Core::E_POINTER;
    }
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    *frameCount = bufferFrames;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::GetCurrentPadding(std::uint32_t* frameCount)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (frameCount == nullptr)
    {
        return Core::E_POINTER;
    }
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    *frameCount = queuedFrames;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::GetMixFormat(WaveFormatExtensible& format)
{
    format = endpoint->GetSettings().mixFormat;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::GetDevicePeriod(std::int64_t* defaultPeriod, std::int64_t* minimumPeriod)
{
    if (defaultPeriod == nullptr || minimumPeriod == nullptr)
    {
        return Core::E_POINTER;
    }
    *defaultPeriod = endpoint->GetSettings().defaultPeriod;
    *minimumPeriod = endpoint->GetSettings().minimumPeriod;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::Start()
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    if (started)
    {
        return AUDCLNT_E_NOT_STOPPED;
    }
    if (event == nullptr)
    {
        return AUDCLNT_E_EVENTHANDLE_NOT_SET;
    }
    if (Core::FAILED(endpoint->GetSettings().startResult))
    {
        return endpoint->GetSettings().startResult;
    }
    started = true;
    endpoint->NoteStarted(this, true);
    if (endpoint->GetSettings().clock == VirtualClock::Automatic)
    {
        clockStopping = false;
        clock = std::thread(&VirtualAudioClient::RunClock, this);
    }
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::Stop()
{
    {
        const Core::CriticalSection::AutoLock guard(endpoint->lock);
        if (!initialized)
        {
            return AUDCLNT_E_NOT_INITIALIZED;
        }
        if (!started)
        {
            return Core::S_FALSE;
        }
        started = false;
        endpoint->NoteStarted(this, false);
    }
    // Outside the lock, which the clock thread takes for each period.
    StopClock();
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::SetEventHandle(Core::Event::Handle handle)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (handle == nullptr)
    {
        return Core::E_INVALIDARG;
    }
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    event = handle;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::GetService(const Core::IID& interfaceId, void** object)
{
    if (object == nullptr)
    {
        return Core::E_POINTER;
    }
    *object = nullptr;
    if (interfaceId != IAudioRenderClient::InterfaceId)
    {
        return Core::E_NOINTERFACE;
    }
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    return initialized ? QueryInterface(interfaceId, object) : AUDCLNT_E_NOT_INITIALIZED;
}

Core::HRESULT VirtualAudioClient::GetBuffer(std::uint32_t frameCount, std::byte** data)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (data == nullptr)
    {
        return Core::E_POINTER;
    }
    *data = nullptr;
    if (!initialized || borrowed)
    {
        return AUDCLNT_E_OUT_OF_ORDER;
    }
    if (Core::FAILED(endpoint->bufferResult))
    {
        endpoint->FinishStep();
        return endpoint->bufferResult;
    }
    if (frameCount > bufferFrames - queuedFrames)
    {
        return AUDCLNT_E_BUFFER_TOO_LARGE;
    }
    borrowed = true;
    borrowedFrames = frameCount;
    *data = staging.data();
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::ReleaseBuffer(std::uint32_t frameCount, std::uint32_t)
{
    const Core::CriticalSection::AutoLock guard(endpoint->lock);
    if (!borrowed)
    {
        return AUDCLNT_E_OUT_OF_ORDER;
    }
    if (frameCount > borrowedFrames)
    {
        return Core::E_INVALIDARG;
    }
    borrowed = false;
    queuedFrames += frameCount;
    endpoint->Record(staging.data(), static_cast<std::size_t>(frameCount) * blockAlign, blockAlign);
    endpoint->FinishStep();
    return Core::S_OK;
}

void VirtualAudioClient::PlayPeriod()
{
    queuedFrames -= std::min(queuedFrames, periodFrames);
    event->Set();
}

void VirtualAudioClient::RunClock()
{
    while (true)
    {
        clockStop.Wait(periodMilliseconds);
        if (clockStopping)
        {
            return;
        }
        const Core::CriticalSection::AutoLock guard(endpoint->lock);
        PlayPeriod();
    }
}

void VirtualAudioClient::StopClock()
{
    if (clock.joinable())
    {
        clockStopping = true;
        clockStop.Set();
        clock.join();
    }
}

} // namespace Orbilex::Multimedia::Backends
