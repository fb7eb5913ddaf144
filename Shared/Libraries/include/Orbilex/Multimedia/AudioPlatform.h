#pragma once

#include <cstdint>

#include "Orbilex/Core/Guid.h"
#include "Orbilex/Core/ResultCodes.h"

// Values that the audio platform interfaces (IMMDeviceEnumerator, IMMDeviceCollection, IMMDevice,
// IPropertyStore, IAudioClient, IAudioRenderClient) take and return. They keep the values of the
// platform they stand in for.
namespace Orbilex::Multimedia
{

// Durations that the audio interfaces take and return count units of 100 ns.
constexpr double HundredNanosecondsPerSecond = 10000000.0;
constexpr std::int64_t HundredNanosecondsPerMicrosecond = 10;

// Every execution context an object may run in.
constexpr std::uint32_t ClassContextAll = 0x17;

enum class DataFlow : std::uint32_t
{
    Render = 0,
    Capture = 1,
};

enum class Role : std::uint32_t
{
    Console = 0,
    Multimedia = 1,
    Communications = 2,
};

// The state mask of endpoints that are present and enabled.
constexpr std::uint32_t DeviceStateActive = 1;

// Read-only access to an endpoint's property store.
constexpr std::uint32_t StorageAccessRead = 0;

struct PropertyKey
{
    Core::Guid formatId;
    std::uint32_t propertyId = 0;
};

constexpr PropertyKey DeviceFriendlyNameKey{
    {0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 14};

enum class ShareMode : std::uint32_t
{
    Shared = 0,
    Exclusive = 1,
};

// The engine signals the client's event whenever buffer space is free.
constexpr std::uint32_t StreamFlagsEventCallback = 0x00040000;
// The session's volume and mute are not remembered.
constexpr std::uint32_t StreamFlagsNoPersist = 0x00080000;

// The audio client's own result codes.
constexpr Core::HRESULT AUDCLNT_E_NOT_INITIALIZED = static_cast<Core::HRESULT>(0x88890001);
constexpr Core::HRESULT AUDCLNT_E_ALREADY_INITIALIZED = static_cast<Core::HRESULT>(0x88890002);
constexpr Core::HRESULT AUDCLNT_E_DEVICE_INVALIDATED = static_cast<Core::HRESULT>(0x88890004);
constexpr Core::HRESULT AUDCLNT_E_NOT_STOPPED = static_cast<Core::HRESULT>(0x88890005);
constexpr Core::HRESULT AUDCLNT_E_BUFFER_TOO_LARGE = static_cast<Core::HRESULT>(0x88890006);
constexpr Core::HRESULT AUDCLNT_E_OUT_OF_ORDER = static_cast<Core::HRESULT>(0x88890007);
constexpr Core::HRESULT AUDCLNT_E_UNSUPPORTED_FORMAT = static_cast<Core::HRESULT>(0x88890008);
constexpr Core::HRESULT AUDCLNT_E_DEVICE_IN_USE = static_cast<Core::HRESULT>(0x8889000A);
constexpr Core::HRESULT AUDCLNT_E_EVENTHANDLE_NOT_SET = static_cast<Core::HRESULT>(0x88890014);
// No endpoint of the asked kind exists.
constexpr Core::HRESULT E_NOTFOUND = static_cast<Core::HRESULT>(0x80070490);

} // namespace Orbilex::Multimedia
