#pragma once

#include <cstdint>

#include "Orbilex/Core/Event.h"
#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Multimedia/AudioPlatform.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"

namespace Orbilex::Multimedia
{

// One event-driven render stream on an endpoint.
//
// Lifecycle: made by IMMDevice::Activate; Initialize once (a second call gives
// AUDCLNT_E_ALREADY_INITIALIZED), SetEventHandle, then Start and Stop as often as wanted (Start
// before Initialize gives AUDCLNT_E_NOT_INITIALIZED). While started, the backend signals the event
// each time at least one period of buffer space is free; it signals from a thread of its own that
// does nothing else. Stop ends the signals and keeps what is queued where the device can pause.
//
// Threads: GetCurrentPadding and the render service are called by the one thread that renders,
// every other operation by the owner's thread; the backend serialises what they share.
class IAudioClient : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0x1CB9AD4C, 0xDBFA, 0x4C32, {0xB1, 0x78, 0xC2, 0xF5, 0x68, 0xA7, 0x03, 0xB2}};

    // Durations in 100-ns units. A format the endpoint cannot play gives
    // AUDCLNT_E_UNSUPPORTED_FORMAT; an endpoint that another program holds, AUDCLNT_E_DEVICE_IN_USE.
    virtual Core::HRESULT Initialize(ShareMode shareMode, std::uint32_t streamFlags,
                                     std::int64_t bufferDuration, std::int64_t periodicity,
                                     const WaveFormatExtensible& format, const Core::Guid* sessionId) = 0;
    // The buffer length in frames: the whole queue in shared mode, one period in exclusive mode.
    virtual Core::HRESULT GetBufferSize(std::uint32_t* frameCount) = 0;
    // Frames written but not yet played.
    virtual Core::HRESULT GetCurrentPadding(std::uint32_t* frameCount) = 0;
    // The shared-mode format of the endpoint.
    virtual Core::HRESULT GetMixFormat(WaveFormatExtensible& format) = 0;
    virtual Core::HRESULT GetDevicePeriod(std::int64_t* defaultPeriod, std::int64_t* minimumPeriod) = 0;
    virtual Core::HRESULT Start() = 0;
    virtual Core::HRESULT Stop() = 0;
    virtual Core::HRESULT SetEventHandle(Core::Event::Handle event) = 0;
    // IAudioRenderClient of an initialised stream.
    virtual Core::HRESULT GetService(const Core::IID& interfaceId, void** object) = 0;

protected:
    ~IAudioClient() = default;
};

} // namespace Orbilex::Multimedia
