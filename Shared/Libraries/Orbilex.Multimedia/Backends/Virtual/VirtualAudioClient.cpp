/*
 * Simulates a playing device by counting frames: rendered buffers raise the queued count and are
 * recorded by the endpoint, and each played period lowers the count and signals the client for
 * more. Periods come either from the endpoint's Tick or from a clock thread of the stream's own,
 * depending on the endpoint's settings. The base class, the endpoint and the clock all use the
 * endpoint's lock, so the clock thread must be joined without holding it.
 */
#include "Backends/Virtual/VirtualAudioClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbilex::Multimedia::Backends
{

namespace
{

// Durations are in units of 100 nanoseconds: 100000 of them, or 10 ms, at 48000 samples per second
// give 480 frames. The product is taken in floating point and rounded to the nearest frame.
std::uint32_t FramesIn(std::int64_t duration, std::uint32_t samplesPerSecond)
{
    return static_cast<std::uint32_t>(
        std::llround(static_cast<double>(duration) * samplesPerSecond / HundredNanosecondsPerSecond));
}

// The block size must agree with the rest of the format, as buffers are sized from it: two
// channels of 32 bits need 8 bytes.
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

// The base is built before the endpoint member, so it still reads the parameter before that is
// moved from.
VirtualAudioClient::VirtualAudioClient(Core::ComPointer<VirtualEndpoint> endpoint)
    : AudioClientBase(&endpoint->lock, endpoint->GetSettings().mixFormat,
                      endpoint->GetSettings().defaultPeriod, endpoint->GetSettings().minimumPeriod),
      endpoint(std::move(endpoint))
{
}

VirtualAudioClient::~VirtualAudioClient()
{
    // The endpoint keeps a plain pointer to a started client, and a thread that is still joinable
    // must not be destroyed; this settles both, and does nothing for a stream already stopped.
    StopStream();
}

Core::HRESULT VirtualAudioClient::Initialize(ShareMode shareMode, std::uint32_t streamFlags,
                                             std::int64_t bufferDuration, std::int64_t periodicity,
                                             const WaveFormatExtensible& format, const Core::Guid*)
{
    const Core::CriticalSection::AutoLock guard(GetLock());
    const VirtualEndpointSettings& settings = endpoint->GetSettings();
    if (IsInitialized())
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
    // A duration that rounds to no frames, such as zero, is refused below; a stream of length zero
    // could never lend a buffer.
    bufferFrames = FramesIn(bufferDuration, format.samplesPerSecond);
    if (bufferFrames == 0)
    {
        return Core::E_INVALIDARG;
    }
    // A shared stream plays the endpoint's default period, kept between one frame and the whole
    // buffer; an exclusive one plays its whole buffer each time.
    periodFrames =
        shareMode == ShareMode::Shared
            ? std::clamp(FramesIn(settings.defaultPeriod, format.samplesPerSecond), 1u, bufferFrames)
            : bufferFrames;
    // Whole milliseconds for the clock's wait: 441 frames at 44100 give 10. Periods under a
    // millisecond would give 0 and make the clock spin, so 1 is the least.
    periodMilliseconds = std::max(1u, periodFrames * 1000 / format.samplesPerSecond);
    // Comes after every check, so that a refused call leaves the stream uninitialized and can be
    // repeated.
    CompleteInitialization(format.blockAlign, bufferFrames);
    endpoint->NoteInitialization({shareMode, streamFlags, bufferDuration, periodicity, format});
    return Core::S_OK;
}

bool VirtualAudioClient::IsAcceptable(ShareMode shareMode, const WaveFormatExtensible& format) const
{
    if (!HasPlayableSamples(format))
    {
        return false;
    }
    // Exclusive mode skips the comparison with the mix format and takes any playable format of one
    // or two channels.
    return shareMode == ShareMode::Shared ? IsSameStream(format, endpoint->GetSettings().mixFormat)
                                          : format.channelCount <= 2;
}

Core::HRESULT VirtualAudioClient::QueuedFrames(std::uint32_t* frameCount)
{
    *frameCount = queuedFrames;
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::CheckLend(std::uint32_t frameCount)
{
    if (Core::FAILED(endpoint->bufferResult))
    {
        // No Queue follows a refused loan, so the step is ended here; otherwise Tick would wait
        // for its full timeout.
        endpoint->FinishStep();
        return endpoint->bufferResult;
    }
    // The queue never exceeds the buffer, so the subtraction can't wrap. With 960 frames of buffer
    // and 480 queued, 480 may be lent but 481 may not.
    return frameCount > bufferFrames - queuedFrames ? AUDCLNT_E_BUFFER_TOO_LARGE : Core::S_OK;
}

Core::HRESULT VirtualAudioClient::Queue(const std::byte* data, std::uint32_t frameCount)
{
    queuedFrames += frameCount;
    endpoint->Record(data, static_cast<std::size_t>(frameCount) * GetBlockAlign(), GetBlockAlign());
    endpoint->FinishStep();
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::StartStream()
{
    if (Core::FAILED(endpoint->GetSettings().startResult))
    {
        return endpoint->GetSettings().startResult;
    }
    endpoint->NoteStarted(this, true);
    if (endpoint->GetSettings().clock == VirtualClock::Automatic)
    {
        // Reset before the thread exists, as an earlier stop leaves it set and the new clock would
        // end at once.
        clockStopping = false;
        clock = std::thread(&VirtualAudioClient::RunClock, this);
    }
    return Core::S_OK;
}

Core::HRESULT VirtualAudioClient::StopStream()
{
    {
        const Core::CriticalSection::AutoLock guard(GetLock());
        endpoint->NoteStarted(this, false);
    }
    // Outside the lock, which the clock thread takes for each period.
    StopClock();
    return Core::S_OK;
}

void VirtualAudioClient::PlayPeriod()
{
    // An underrun empties the queue instead of wrapping below zero: 300 queued frames less a
    // period of 480 leave 0.
    queuedFrames -= std::min(queuedFrames, periodFrames);
    // Not null here, because Start refuses a stream without an event and periods are played only
    // for started streams.
    GetEvent()->Set();
}

void VirtualAudioClient::RunClock()
{
    while (true)
    {
        clockStop.Wait(periodMilliseconds);
        // Tells a stop from an ordinary end of the wait, and is tested before the lock is taken so
        // that no further period is played.
        if (clockStopping)
        {
            return;
        }
        const Core::CriticalSection::AutoLock guard(GetLock());
        PlayPeriod();
    }
}

void VirtualAudioClient::StopClock()
{
    if (clock.joinable())
    {
        // Set before the event, so that the thread finds the flag when it wakes.
        clockStopping = true;
        clockStop.Set();
        clock.join();
    }
}

} // namespace Orbilex::Multimedia::Backends
