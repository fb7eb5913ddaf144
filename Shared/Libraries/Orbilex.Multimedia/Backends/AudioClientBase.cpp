/*
 * Checks the order of calls on a render stream and lends its staging buffer, leaving the actual
 * queueing, starting and stopping to the derived class's hooks. A stream goes through
 * initialization, SetEventHandle and Start; each render step then pairs one GetBuffer with one
 * ReleaseBuffer, which passes the staged bytes to Queue. The flags for these states are read and
 * changed under one lock, which may belong to the backend.
 */
#include "Backends/AudioClientBase.h"

namespace Orbilex::Multimedia::Backends
{

AudioClientBase::AudioClientBase(Core::CriticalSection* sharedLock, const WaveFormatExtensible& mixFormat,
                                 std::int64_t defaultPeriod, std::int64_t minimumPeriod)
    : lock(sharedLock != nullptr ? *sharedLock : ownLock), mixFormat(mixFormat), defaultPeriod(defaultPeriod),
      minimumPeriod(minimumPeriod)
{
}

void AudioClientBase::CompleteInitialization(std::uint32_t blockAlign, std::size_t stagingFrames)
{
    this->blockAlign = blockAlign;
    // Sized in bytes and zeroed: 480 frames of 8 bytes make 3840 bytes.
    staging.assign(stagingFrames * blockAlign, std::byte{0});
    initialized = true;
}

Core::HRESULT AudioClientBase::GetBufferSize(std::uint32_t* frameCount)
{
    const Core::CriticalSection::AutoLock guard(lock);
    if (frameCount == nullptr)
    {
        return Core::E_POINTER;
    }
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    *frameCount = StreamBufferFrames();
    return Core::S_OK;
}

Core::HRESULT AudioClientBase::GetCurrentPadding(std::uint32_t* frameCount)
{
    const Core::CriticalSection::AutoLock guard(lock);
    if (frameCount == nullptr)
    {
        return Core::E_POINTER;
    }
    return initialized ? QueuedFrames(frameCount) : AUDCLNT_E_NOT_INITIALIZED;
}

Core::HRESULT AudioClientBase::GetMixFormat(WaveFormatExtensible& format)
{
    format = mixFormat;
    return Core::S_OK;
}

Core::HRESULT AudioClientBase::GetDevicePeriod(std::int64_t* defaultPeriod, std::int64_t* minimumPeriod)
{
    if (defaultPeriod == nullptr || minimumPeriod == nullptr)
    {
        return Core::E_POINTER;
    }
    *defaultPeriod = this->defaultPeriod;
    *minimumPeriod = this->minimumPeriod;
    return Core::S_OK;
}

Core::HRESULT AudioClientBase::Start()
{
    const Core::CriticalSection::AutoLock guard(lock);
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
    const Core::HRESULT result = StartStream();
    // A failed start leaves the stream stopped, so that Start can be tried again.
    started = Core::SUCCEEDED(result);
    return result;
}

Core::HRESULT AudioClientBase::Stop()
{
    {
        const Core::CriticalSection::AutoLock guard(lock);
        if (!initialized)
        {
            return AUDCLNT_E_NOT_INITIALIZED;
        }
        if (!started)
        {
            return Core::S_FALSE;
        }
        // Cleared under the lock before the stream is torn down, so that a second Stop gets
        // S_FALSE and doesn't run StopStream again.
        started = false;
    }
    return StopStream();
}

Core::HRESULT AudioClientBase::SetEventHandle(Core::Event::Handle handle)
{
    const Core::CriticalSection::AutoLock guard(lock);
    if (handle == nullptr)
    {
        return Core::E_INVALIDARG;
    }
    if (!initialized)
    {
        return AUDCLNT_E_NOT_INITIALIZED;
    }
    // Only the handle is stored; the event must outlive the stream's use of it.
    event = handle;
    return Core::S_OK;
}

Core::HRESULT AudioClientBase::GetService(const Core::IID& interfaceId, void** object)
{
    if (object == nullptr)
    {
        return Core::E_POINTER;
    }
    *object = nullptr;
    // This object implements the render client itself, so the service is just another interface of
    // the same object, and it shares its lifetime.
    if (interfaceId != IAudioRenderClient::InterfaceId)
    {
        return Core::E_NOINTERFACE;
    }
    const Core::CriticalSection::AutoLock guard(lock);
    return initialized ? QueryInterface(interfaceId, object) : AUDCLNT_E_NOT_INITIALIZED;
}

Core::HRESULT AudioClientBase::GetBuffer(std::uint32_t frameCount, std::byte** data)
{
    const Core::CriticalSection::AutoLock guard(lock);
    if (data == nullptr)
    {
        return Core::E_POINTER;
    }
    *data = nullptr;
    // Only one loan can be open at a time. The initialized test also keeps blockAlign from being
    // zero in the division below.
    if (!initialized || borrowed)
    {
        return AUDCLNT_E_OUT_OF_ORDER;
    }
    // The division turns the staging size back into frames: 3840 bytes at 8 bytes a frame allow up
    // to 480. A larger request would run past the buffer.
    if (frameCount > staging.size() / blockAlign)
    {
        return AUDCLNT_E_BUFFER_TOO_LARGE;
    }
    // The staging buffer may be large enough while the queue is still too full, so the backend has
    // its say before the loan is recorded.
    const Core::HRESULT lendable = CheckLend(frameCount);
    if (Core::FAILED(lendable))
    {
        return lendable;
    }
    borrowed = true;
    borrowedFrames = frameCount;
    *data = staging.data();
    return Core::S_OK;
}

Core::HRESULT AudioClientBase::ReleaseBuffer(std::uint32_t frameCount, std::uint32_t)
{
    const Core::CriticalSection::AutoLock guard(lock);
    if (!borrowed)
    {
        return AUDCLNT_E_OUT_OF_ORDER;
    }
    // Returning fewer frames than were lent is fine, and only those are queued. When too many are
    // returned, the loan stays open and the caller can release again with a valid count.
    if (frameCount > borrowedFrames)
    {
        return Core::E_INVALIDARG;
    }
    // The loan ends whatever Queue answers, so a failed write doesn't block the next GetBuffer.
    borrowed = false;
    return Queue(staging.data(), frameCount);
}

} // namespace Orbilex::Multimedia::Backends
