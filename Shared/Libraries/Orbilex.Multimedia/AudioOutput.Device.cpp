/*
 * Runs one audio endpoint as an event-driven output stream. OpenClient activates the audio client;
 * the first Start initializes the stream and gives it the caller thread's wake event. When that
 * thread wakes while the device is active, it calls Render, which has the DataRequired handlers
 * fill the free frames. Render holds the lock while it uses the clients and the format, and
 * CloseClient takes it too, so a client is not released in the middle of a render.
 */
#include "Orbilex/Multimedia/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Multimedia
{

using Audio::AudioSampleType;
using Core::CriticalSection;

namespace
{

constexpr std::int32_t ExclusiveSamplingRate = 48000;
constexpr std::uint64_t ExclusiveBufferFrames = 512;

// Half away from zero, as an unsigned count.
std::uint64_t Round(double value)
{
    return static_cast<std::uint64_t>(std::round(value));
}

AudioSampleType IntegerSampleType(std::uint16_t bitsPerSample, bool stereo)
{
    switch (bitsPerSample)
    {
    case 8:
        return stereo ? AudioSampleType::Stereo8Bit : AudioSampleType::Monaural8Bit;
    case 16:
        return stereo ? AudioSampleType::Stereo16Bit : AudioSampleType::Monaural16Bit;
    case 24:
        return stereo ? AudioSampleType::Stereo24Bit : AudioSampleType::Monaural24Bit;
    case 32:
        return stereo ? AudioSampleType::Stereo32Bit : AudioSampleType::Monaural32Bit;
    default:
        _ThrowException();
    }
}

} // namespace

AudioOutput::Device::Device(const std::shared_ptr<Core::ComInitializer>& comInitializer,
                            const Core::ComPointer<IMMDevice>& endpoint)
    : comInitializer(comInitializer), endpoint(endpoint), caller(this)
{
    // From here on the render thread sleeps on its wake event; should the rest fail, the caller's
    // destruction stops and joins it while unwinding.
    caller.Resume();
    _ThrowIfFailed(this->endpoint->GetId(id));
    Core::ComPointer<IPropertyStore> properties;
    _ThrowIfFailed(this->endpoint->OpenPropertyStore(StorageAccessRead, &properties));
    _ThrowIfFailed(properties->GetValue(DeviceFriendlyNameKey, name));
    // An endpoint without a friendly name is shown by its id, so the name is not left empty by the
    // property store.
    if (name.empty())
    {
        name = id;
    }
    OpenClient();
}

AudioOutput::Device::~Device()
{
    try
    {
        Stop();
    }
    catch (...)
    {
        // Destruction goes on: closing the client ends the stream anyway.
    }
    CloseClient();
    // The render thread calls back into this object, so it must have ended before any member is
    // destroyed.
    caller.RequestStop();
    caller.Wait();
}

// Render keeps the lock while its handlers run, so a getter called from another thread waits until
// they return.
std::int32_t AudioOutput::Device::GetSamplingRate() const
{
    const CriticalSection::AutoLock guard(lock);
    return samplingRate;
}

AudioSampleType AudioOutput::Device::GetSampleType() const
{
    const CriticalSection::AutoLock guard(lock);
    return sampleType;
}

std::uint64_t AudioOutput::Device::GetBufferFrames() const
{
    const CriticalSection::AutoLock guard(lock);
    return bufferFrames;
}

bool AudioOutput::Device::IsShared() const
{
    const CriticalSection::AutoLock guard(lock);
    return shared;
}

void AudioOutput::Device::OpenClient()
{
    const CriticalSection::AutoLock guard(lock);
    if (audioClient)
    {
        return;
    }
    _ThrowIfFailed(
        endpoint->Activate(IAudioClient::InterfaceId, ClassContextAll, audioClient.ReceiveUntyped()));
    _ThrowIfFailed(audioClient->GetDevicePeriod(&defaultPeriod, &minimumPeriod));
    // Raises the buffer to at least one minimum period and never lowers it. Periods count units of
    // 100 ns: 30000 units are 3 ms, which is 144 frames at 48000 Hz.
    bufferFrames = std::max(
        bufferFrames, Round(samplingRate * static_cast<double>(minimumPeriod) / HundredNanosecondsPerSecond));
}

void AudioOutput::Device::CloseClient()
{
    const CriticalSection::AutoLock guard(lock);
    // The render client is a service of the audio client, so it is let go first. An empty
    // renderClient also tells Start to initialize the stream again.
    renderClient.Reset();
    audioClient.Reset();
}

void AudioOutput::Device::SetShared(bool shared)
{
    if (shared == IsShared())
    {
        return;
    }
    // Read before Stop clears the flag, so that a playing device is started again in the new mode.
    const bool wasActive = IsActive();
    // An audio client can be initialized only once. A set renderClient means that has happened, so
    // a fresh client is needed before the mode can change.
    if (renderClient)
    {
        Stop();
        CloseClient();
        OpenClient();
    }
    _ThrowIfFalse(static_cast<bool>(audioClient));
    {
        const CriticalSection::AutoLock guard(lock);
        this->shared = shared;
        if (shared)
        {
            AdoptMixFormat();
        }
        else
        {
            samplingRate = ExclusiveSamplingRate;
            sampleType = AudioSampleType::Stereo16Bit;
            // At 48000 Hz, 512 frames last about 10.7 ms. A minimum period of 3 ms gives 144
            // frames and 512 stays; one of 20 ms gives 960, which is used.
            bufferFrames =
                std::max(ExclusiveBufferFrames, Round(static_cast<double>(minimumPeriod) *
                                                      ExclusiveSamplingRate / HundredNanosecondsPerSecond));
        }
    }
    if (wasActive)
    {
        Start();
    }
}

void AudioOutput::Device::AdoptMixFormat()
{
    WaveFormatExtensible mixFormat;
    _ThrowIfFailed(audioClient->GetMixFormat(mixFormat));
    FromWaveFormat(mixFormat);
    // Room for two default periods, so one can play while the next is filled: 10 ms at 48000 Hz is
    // 480 frames, doubled to 960.
    bufferFrames = 2 * Round(static_cast<double>(defaultPeriod) * samplingRate / HundredNanosecondsPerSecond);
}

void AudioOutput::Device::Start()
{
    if (active)
    {
        return;
    }
    _ThrowIfFalse(static_cast<bool>(audioClient));
    if (!renderClient)
    {
        InitializeStream();
    }
    // Set before the client starts, because the render thread ignores a wake while the device is
    // inactive and the first event may come at once.
    active = true;
    const Core::HRESULT started = audioClient->Start();
    if (Core::FAILED(started))
    {
        active = false;
        _ThrowIfFailed(started);
    }
}

void AudioOutput::Device::InitializeStream()
{
    const CriticalSection::AutoLock guard(lock);
    // The client takes its duration in units of 100 ns: 512 frames at 48000 Hz become 106667.
    const auto bufferDuration = static_cast<std::int64_t>(
        std::llround(static_cast<double>(bufferFrames) * HundredNanosecondsPerSecond / samplingRate));
    const WaveFormatExtensible format = ToWaveFormat();
    // Shared mode requires a period of zero. Exclusive mode with event callbacks requires the
    // period to equal the buffer duration.
    _ThrowIfFailed(audioClient->Initialize(shared ? ShareMode::Shared : ShareMode::Exclusive,
                                           StreamFlagsEventCallback | StreamFlagsNoPersist, bufferDuration,
                                           shared ? 0 : bufferDuration, format, nullptr));
    _ThrowIfFailed(audioClient->SetEventHandle(caller.GetWakeEvent().GetHandle()));
    std::uint32_t bufferSize = 0;
    _ThrowIfFailed(audioClient->GetBufferSize(&bufferSize));
    // The client may allot a different length from the one asked for, and Render works out the
    // free frames from this count.
    bufferFrames = bufferSize;
    _ThrowIfFailed(audioClient->GetService(IAudioRenderClient::InterfaceId, renderClient.ReceiveUntyped()));
}

void AudioOutput::Device::Stop()
{
    if (!active)
    {
        return;
    }
    _ThrowIfFalse(static_cast<bool>(audioClient));
    _ThrowIfFailed(audioClient->Stop());
    // Reached only when the client has stopped; after a failure the device still counts as active
    // and Stop can be called again.
    active = false;
}

void* AudioOutput::Device::StartWithHandler(const DataRequiredHandler& handler)
{
    // Added before the start so that the first render already finds the handler. If the start
    // fails it is removed again, as the caller never receives the token.
    void* const token = DataRequired += handler;
    try
    {
        Start();
    }
    catch (...)
    {
        DataRequired -= token;
        throw;
    }
    return token;
}

// Reading does not clear the error; it stays until a later one replaces it.
std::optional<Core::ComException> AudioOutput::Device::GetLastRenderError() const
{
    const CriticalSection::AutoLock guard(lock);
    return lastRenderError;
}

void AudioOutput::Device::KeepRenderError(const Core::ComException& error)
{
    const CriticalSection::AutoLock guard(lock);
    lastRenderError = error;
}

void AudioOutput::Device::Render()
{
    const CriticalSection::AutoLock guard(lock);
    // The client may have been closed between the thread's check for an active device and the
    // taking of the lock.
    if (!renderClient)
    {
        return;
    }
    std::uint32_t queued = 0;
    // A shared buffer may still hold unplayed frames: with 960 in all and 480 queued, 480 are
    // requested. In exclusive mode each event asks for the whole buffer.
    if (shared)
    {
        _ThrowIfFailed(audioClient->GetCurrentPadding(&queued));
    }
    const std::uint32_t frames = static_cast<std::uint32_t>(bufferFrames) - queued;
    std::byte* buffer = nullptr;
    _ThrowIfFailed(renderClient->GetBuffer(frames, &buffer));
    // 24-bit streams are asked for three quarters of the free frames.
    const bool packed24Bit =
        sampleType == AudioSampleType::Monaural24Bit || sampleType == AudioSampleType::Stereo24Bit;
    const DataRequiredEventArgs arguments{packed24Bit ? (3 * frames) / 4 : frames, buffer};
    try
    {
        DataRequired(this, arguments);
    }
    catch (...)
    {
        // Every buffer obtained must be released before the next can be requested, even when a
        // handler throws.
        ReturnBuffer(frames);
        throw;
    }
    ReturnBuffer(frames);
}

void AudioOutput::Device::ReturnBuffer(std::uint32_t frameCount)
{
    _ThrowIfFailed(renderClient->ReleaseBuffer(frameCount, 0));
}

WaveFormatExtensible AudioOutput::Device::ToWaveFormat() const
{
    const auto channelCount = static_cast<std::uint16_t>(Audio::GetAudioSampleChannelCount(sampleType));
    const auto bitsPerSample = static_cast<std::uint16_t>(Audio::GetAudioSampleBitCount(sampleType));
    const auto rate = static_cast<std::uint32_t>(samplingRate);
    switch (sampleType)
    {
    case AudioSampleType::MonauralFloat:
    case AudioSampleType::StereoFloat:
        return WaveFormatExtensible::IeeeFloat(channelCount, rate, bitsPerSample);
    // Neither wave format is built for 64-bit samples, so these types throw before the client is
    // initialized.
    case AudioSampleType::Monaural64Bit:
    case AudioSampleType::Stereo64Bit:
        _ThrowException();
    default:
        return WaveFormatExtensible::Pcm(channelCount, rate, bitsPerSample);
    }
}

void AudioOutput::Device::FromWaveFormat(const WaveFormatExtensible& format)
{
    samplingRate = static_cast<std::int32_t>(format.samplesPerSecond);
    sampleType = AudioSampleType::Monaural8Bit;
    if (format.channelCount != 1 && format.channelCount != 2)
    {
        _ThrowException();
    }
    const bool stereo = format.channelCount == 2;
    if (format.IsIeeeFloat())
    {
        sampleType = stereo ? AudioSampleType::StereoFloat : AudioSampleType::MonauralFloat;
    }
    else if (format.IsPcm())
    {
        sampleType = IntegerSampleType(format.bitsPerSample, stereo);
    }
    else
    {
        _ThrowException();
    }
}

} // namespace Orbilex::Multimedia
