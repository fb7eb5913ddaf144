/*
 * Plays a render stream through an ALSA PCM that is opened without blocking. Initialize opens the
 * PCM, settles the hardware parameters and then the software thresholds, which are taken from the
 * period size the hardware step granted. While the stream is started, Queue passes frames to
 * Write. Otherwise it keeps them in pending, and StartStream writes them out before it starts the
 * wake pump. StopStream ends the pump first and then pauses the PCM under the lock. The errno
 * results of libasound become HRESULTs before they leave the class.
 */
#include "Backends/Alsa/AlsaAudioClient.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace Orbilex::Multimedia::Backends
{

namespace
{

// Only tightly packed samples pass the block size check. Stereo with 24 bits must have 2 * 24 / 8
// = 6 bytes per frame, so 24-bit samples padded to 4 bytes (8 per frame) are refused.
std::optional<snd_pcm_format_t> SampleFormatOf(const WaveFormatExtensible& format)
{
    if (format.channelCount == 0 || format.blockAlign != format.channelCount * format.bitsPerSample / 8)
    {
        return std::nullopt;
    }
    if (format.IsPcm())
    {
        switch (format.bitsPerSample)
        {
        case 8:
            return SND_PCM_FORMAT_U8;
        case 16:
            return SND_PCM_FORMAT_S16_LE;
        // The packed three-byte layout, which is the only 24-bit one that the block size check
        // lets through.
        case 24:
            return SND_PCM_FORMAT_S24_3LE;
        case 32:
            return SND_PCM_FORMAT_S32_LE;
        default:
            return std::nullopt;
        }
    }
    if (format.IsIeeeFloat() && (format.bitsPerSample == 32 || format.bitsPerSample == 64))
    {
        return format.bitsPerSample == 32 ? SND_PCM_FORMAT_FLOAT_LE : SND_PCM_FORMAT_FLOAT64_LE;
    }
    return std::nullopt;
}

// A parameter that the device refuses (-EINVAL) is a format it cannot play.
Core::HRESULT ConfigurationResultOf(int error)
{
    return error == -EINVAL ? AUDCLNT_E_UNSUPPORTED_FORMAT : AlsaPcm::ResultOf(error);
}

} // namespace

// The base class is built before the member, so the mix format and the periods are read from the
// parameter before it is moved from. Inside the initialisers, endpoint names the parameter and not
// the member.
AlsaAudioClient::AlsaAudioClient(AlsaEndpointInfo endpoint)
    : AudioClientBase(nullptr, endpoint.mixFormat, endpoint.defaultPeriod, endpoint.minimumPeriod),
      endpoint(std::move(endpoint))
{
}

// The stream flags, the periodicity and the session id are ignored; the share mode, the buffer
// duration and the format alone decide the configuration.
Core::HRESULT AlsaAudioClient::Initialize(ShareMode shareMode, std::uint32_t, std::int64_t bufferDuration,
                                          std::int64_t, const WaveFormatExtensible& format, const Core::Guid*)
{
    const Core::CriticalSection::AutoLock guard(GetLock());
    if (IsInitialized())
    {
        return AUDCLNT_E_ALREADY_INITIALIZED;
    }
    const std::optional<snd_pcm_format_t> sampleFormat = SampleFormatOf(format);
    if (!sampleFormat)
    {
        return AUDCLNT_E_UNSUPPORTED_FORMAT;
    }
    const bool exclusive = shareMode == ShareMode::Exclusive;
    // Without blocking, opening a PCM that is in use fails at once instead of waiting for it. The
    // three extra flags keep ALSA from converting rate, channels or format in exclusive mode, so
    // an unsupported format shows up as an error.
    const int mode =
        SND_PCM_NONBLOCK |
        (exclusive ? SND_PCM_NO_AUTO_RESAMPLE | SND_PCM_NO_AUTO_CHANNELS | SND_PCM_NO_AUTO_FORMAT : 0);
    const int opened = pcm.Open(exclusive ? endpoint.exclusivePcmName : endpoint.sharedPcmName, mode);
    if (opened < 0)
    {
        return AlsaPcm::ResultOf(opened);
    }
    Core::HRESULT result = ConfigureHardware(shareMode, bufferDuration, format, *sampleFormat);
    if (Core::SUCCEEDED(result))
    {
        result = ConfigureSoftware();
    }
    // A failure in either step closes the PCM, so that a refused format does not keep the device
    // occupied.
    if (Core::FAILED(result))
    {
        pcm.Close();
        return result;
    }
    this->shareMode = shareMode;
    // The division rounds down, and the lower bound keeps very small buffers from giving zero:
    // 1024 frames at 48000 Hz make 21 ms, while 40 frames would make 0 and become 1.
    bufferMilliseconds =
        std::max<std::uint32_t>(1, static_cast<std::uint32_t>(bufferSize * 1000 / format.samplesPerSecond));
    CompleteInitialization(format.blockAlign, bufferSize);
    return Core::S_OK;
}

// Each call narrows the set of possible configurations and runs only if the one before it
// succeeded, so the first error is the one reported. Format, channels and rate must match exactly,
// whereas buffer and period sizes are taken as near as the device allows.
Core::HRESULT AlsaAudioClient::ConfigureHardware(ShareMode shareMode, std::int64_t bufferDuration,
                                                 const WaveFormatExtensible& format,
                                                 snd_pcm_format_t sampleFormat)
{
    snd_pcm_hw_params_t* parameters = nullptr;
    if (snd_pcm_hw_params_malloc(&parameters) < 0)
    {
        return Core::E_OUTOFMEMORY;
    }
    const std::unique_ptr<snd_pcm_hw_params_t, decltype(&snd_pcm_hw_params_free)> owner(
        parameters, &snd_pcm_hw_params_free);
    snd_pcm_t* const handle = pcm.Get();
    int error = snd_pcm_hw_params_any(handle, parameters);
    if (error >= 0)
    {
        error = snd_pcm_hw_params_set_access(handle, parameters, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (error >= 0)
    {
        error = snd_pcm_hw_params_set_format(handle, parameters, sampleFormat);
    }
    if (error >= 0)
    {
        error = snd_pcm_hw_params_set_channels(handle, parameters, format.channelCount);
    }
    if (error >= 0)
    {
        error = snd_pcm_hw_params_set_rate(handle, parameters, format.samplesPerSecond, 0);
    }
    if (error >= 0 && shareMode == ShareMode::Shared)
    {
        // The engine's way: a queue of the asked duration, signalled every default period.
        auto bufferTime = static_cast<unsigned int>(bufferDuration / HundredNanosecondsPerMicrosecond);
        auto periodTime =
            static_cast<unsigned int>(endpoint.defaultPeriod / HundredNanosecondsPerMicrosecond);
        // The buffer is settled before the period, so the period has to fit what the buffer leaves
        // possible. A duration of 1000000 units of 100 ns is asked for as 100000 microseconds.
        error = snd_pcm_hw_params_set_buffer_time_near(handle, parameters, &bufferTime, nullptr);
        if (error >= 0)
        {
            error = snd_pcm_hw_params_set_period_time_near(handle, parameters, &periodTime, nullptr);
        }
    }
    else if (error >= 0)
    {
        // Exclusive mode writes the whole asked duration per wake: that is one period, with a
        // second one queued behind it.
        auto period = static_cast<snd_pcm_uframes_t>(std::llround(
            static_cast<double>(bufferDuration) * format.samplesPerSecond / HundredNanosecondsPerSecond));
        error = snd_pcm_hw_params_set_period_size_near(handle, parameters, &period, nullptr);
        // The call above has replaced period with the granted size, so the buffer is derived from
        // that and not from the request. Asking for 100000 units at 44100 Hz gives 441 frames; if
        // the device grants 448, the buffer asked for is 896.
        snd_pcm_uframes_t buffer = 2 * period;
        if (error >= 0)
        {
            error = snd_pcm_hw_params_set_buffer_size_near(handle, parameters, &buffer);
        }
    }
    if (error >= 0)
    {
        // Installs the configuration and leaves the PCM prepared, so Resume has nothing to do on a
        // first start.
        error = snd_pcm_hw_params(handle, parameters);
    }
    if (error < 0)
    {
        return ConfigurationResultOf(error);
    }
    // The granted sizes can differ from the requested ones, and the thresholds, the queue
    // arithmetic and the limit on pending all build on them.
    snd_pcm_hw_params_get_buffer_size(parameters, &bufferSize);
    snd_pcm_hw_params_get_period_size(parameters, &periodSize, nullptr);
    canPause = snd_pcm_hw_params_can_pause(parameters) != 0;
    return Core::S_OK;
}

// Must follow ConfigureHardware: it needs the installed hardware configuration and the periodSize
// read back from it.
Core::HRESULT AlsaAudioClient::ConfigureSoftware()
{
    snd_pcm_sw_params_t* parameters = nullptr;
    if (snd_pcm_sw_params_malloc(&parameters) < 0)
    {
        return Core::E_OUTOFMEMORY;
    }
    const std::unique_ptr<snd_pcm_sw_params_t, decltype(&snd_pcm_sw_params_free)> owner(
        parameters, &snd_pcm_sw_params_free);
    snd_pcm_t* const handle = pcm.Get();
    // Playing starts once a period is queued, and the PCM polls writable with a period free.
    int error = snd_pcm_sw_params_current(handle, parameters);
    if (error >= 0)
    {
        error = snd_pcm_sw_params_set_start_threshold(handle, parameters, periodSize);
    }
    if (error >= 0)
    {
        error = snd_pcm_sw_params_set_avail_min(handle, parameters, periodSize);
    }
    if (error >= 0)
    {
        error = snd_pcm_sw_params(handle, parameters);
    }
    return error < 0 ? AlsaPcm::ResultOf(error) : Core::S_OK;
}

std::uint32_t AlsaAudioClient::StreamBufferFrames() const
{
    return static_cast<std::uint32_t>(shareMode == ShareMode::Shared ? bufferSize : periodSize);
}

Core::HRESULT AlsaAudioClient::QueuedFrames(std::uint32_t* frameCount)
{
    snd_pcm_sframes_t available = snd_pcm_avail_update(pcm.Get());
    if (available < 0)
    {
        const Core::HRESULT recovered = Recover(static_cast<int>(available));
        if (Core::FAILED(recovered))
        {
            return recovered;
        }
        // A recovered stream starts again from an empty buffer.
        available = static_cast<snd_pcm_sframes_t>(bufferSize);
    }
    // Frames that are not free are queued: 480 free of 1920 means 1440 queued. The limit keeps the
    // unsigned subtraction from wrapping should more than the whole buffer be reported free.
    const auto free = std::min(static_cast<snd_pcm_uframes_t>(available), bufferSize);
    *frameCount = static_cast<std::uint32_t>(bufferSize - free);
    return Core::S_OK;
}

// The order matters: Resume brings the PCM into a state that takes frames, the kept frames go in
// ahead of new ones, and the pump starts only if both succeeded. The kept frames are cleared even
// when writing them fails, so a later start does not repeat them.
Core::HRESULT AlsaAudioClient::StartStream()
{
    Core::HRESULT result = Resume();
    if (Core::SUCCEEDED(result) && !pending.empty())
    {
        result = Write(pending.data(), static_cast<std::uint32_t>(pending.size() / GetBlockAlign()));
        pending.clear();
    }
    return Core::SUCCEEDED(result) ? pump.Start(pcm.Get(), GetEvent(), bufferMilliseconds) : result;
}

// A paused PCM goes on with the frames it still holds. After an underrun, or when merely set up,
// it must be prepared before it accepts frames again.
Core::HRESULT AlsaAudioClient::Resume()
{
    snd_pcm_t* const handle = pcm.Get();
    switch (snd_pcm_state(handle))
    {
    case SND_PCM_STATE_PAUSED:
        return AlsaPcm::ResultOf(snd_pcm_pause(handle, 0));
    case SND_PCM_STATE_SETUP:
    case SND_PCM_STATE_XRUN:
        return AlsaPcm::ResultOf(snd_pcm_prepare(handle));
    default:
        return Core::S_OK;
    }
}

Core::HRESULT AlsaAudioClient::StopStream()
{
    // StartStream gave the pump this PCM's handle, so the pump ends before the PCM changes state.
    // The lock is not held meanwhile.
    pump.Stop();
    const Core::CriticalSection::AutoLock guard(GetLock());
    return Pause();
}

Core::HRESULT AlsaAudioClient::Pause()
{
    snd_pcm_t* const handle = pcm.Get();
    // Only a running PCM can be paused. One that is prepared keeps its queued frames, and one that
    // has underrun is left for Resume to prepare.
    if (snd_pcm_state(handle) != SND_PCM_STATE_RUNNING)
    {
        return Core::S_OK;
    }
    if (canPause)
    {
        return AlsaPcm::ResultOf(snd_pcm_pause(handle, 1));
    }
    // Without pausing, what is queued is lost; the stream is ready to start again afterwards.
    const int dropped = snd_pcm_drop(handle);
    // Dropping leaves the PCM merely set up, where writes fail, hence the prepare. An error from
    // the drop takes precedence.
    return AlsaPcm::ResultOf(dropped < 0 ? dropped : snd_pcm_prepare(handle));
}

// Lending is bounded by the staging buffer only: the step asks for what it found free.
Core::HRESULT AlsaAudioClient::CheckLend(std::uint32_t)
{
    return Core::S_OK;
}

Core::HRESULT AlsaAudioClient::Queue(const std::byte* data, std::uint32_t frameCount)
{
    if (!IsStarted())
    {
        // A paused PCM takes no frames; nothing rendered is lost, as long as it fits the buffer.
        const std::size_t capacity = bufferSize * GetBlockAlign();
        // Keeps what still fits and drops the end of the new data. With 1920 frames of 8 bytes the
        // limit is 15360 bytes; if 11520 are held, 3840 bytes or 480 frames remain. The inner
        // minimum prevents a wrap below zero.
        const std::size_t kept = std::min(static_cast<std::size_t>(frameCount) * GetBlockAlign(),
                                          capacity - std::min(capacity, pending.size()));
        pending.insert(pending.end(), data, data + kept);
        return Core::S_OK;
    }
    const Core::HRESULT result = Write(data, frameCount);
    // The pump is notified even if the write failed.
    pump.NotifyRendered();
    return result;
}

// A short write continues behind the frames already taken: if 300 of 480 frames of 8 bytes are
// accepted, the next call offers 180 from byte 2400.
Core::HRESULT AlsaAudioClient::Write(const std::byte* data, std::uint32_t frameCount)
{
    snd_pcm_t* const handle = pcm.Get();
    std::uint32_t written = 0;
    bool recovered = false;
    while (written < frameCount)
    {
        const snd_pcm_sframes_t result = snd_pcm_writei(
            handle, data + static_cast<std::size_t>(written) * GetBlockAlign(), frameCount - written);
        if (result > 0)
        {
            written += static_cast<std::uint32_t>(result);
        }
        else if (result == 0 || result == -EAGAIN)
        {
            // Fewer frames were free than the step wrote (its wake came late): the rest is dropped
            // rather than blocking the render thread.
            return Core::S_OK;
        }
        else if (recovered)
        {
            return AlsaPcm::ResultOf(static_cast<int>(result));
        }
        else
        {
            // An underrun (-EPIPE) or a suspend (-ESTRPIPE): recover once, then write the rest.
            const Core::HRESULT recovery = Recover(static_cast<int>(result));
            if (Core::FAILED(recovery))
            {
                return recovery;
            }
            // Stays set for the rest of the call, so a PCM that keeps failing ends the loop with
            // its error instead of being recovered endlessly.
            recovered = true;
        }
    }
    return Core::S_OK;
}

// Errors other than an interruption, an underrun or a suspend come back unchanged and so fail the
// caller. The last argument keeps libasound from printing a message.
Core::HRESULT AlsaAudioClient::Recover(int error)
{
    return AlsaPcm::ResultOf(snd_pcm_recover(pcm.Get(), error, 1));
}

} // namespace Orbilex::Multimedia::Backends
