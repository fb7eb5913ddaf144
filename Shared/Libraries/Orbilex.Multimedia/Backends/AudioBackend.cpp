/*
 * Registers a factory for the endpoint enumerator class and, on each call of that factory, builds
 * an enumerator over either two made-up endpoints or the ones ALSA reports. Both paths end in the
 * same EndpointEnumerator type, so callers can't tell the backends apart by its class. The
 * caller's interface query decides the result.
 */
#include "Backends/AudioBackend.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "Backends/Alsa/AlsaEndpointFinder.h"
#include "Backends/EndpointEnumerator.h"
#include "Backends/Virtual/VirtualEndpoint.h"
#include "Orbilex/Core/ComClassRegistry.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Orbilex::Multimedia::Backends
{

namespace
{

constexpr const char* BackendVariable = "VELMORA_AUDIO";
constexpr std::string_view VirtualBackend = "virtual";

// The mix format is stereo 32-bit float; only the rate differs between the endpoints.
Core::ComPointer<IMMDevice> MakeVirtualEndpoint(const wchar_t* id, const wchar_t* name,
                                                std::uint32_t samplesPerSecond)
{
    VirtualEndpointSettings settings;
    settings.id = id;
    settings.name = name;
    settings.mixFormat = WaveFormatExtensible::IeeeFloat(2, samplesPerSecond, 32);
    return Core::MakeComObject<VirtualEndpoint>(std::move(settings));
}

Core::ComPointer<IMMDeviceEnumerator> MakeVirtualEnumerator()
{
    std::vector<Core::ComPointer<IMMDevice>> endpoints{
        MakeVirtualEndpoint(L"virtual:speakers", L"Virtual speakers", 48000),
        MakeVirtualEndpoint(L"virtual:headphones", L"Virtual headphones", 44100)};
    // Copied before the list is moved away below; the speakers, being first, are the default.
    Core::ComPointer<IMMDevice> defaultEndpoint = endpoints.front();
    return Core::MakeComObject<EndpointEnumerator>(std::move(endpoints), std::move(defaultEndpoint));
}

Core::ComPointer<IMMDeviceEnumerator> MakeAlsaEnumerator()
{
    AlsaEndpointFinder::Endpoints found = AlsaEndpointFinder::Find();
    return Core::MakeComObject<EndpointEnumerator>(std::move(found.endpoints),
                                                   std::move(found.defaultEndpoint));
}

} // namespace

bool AudioBackend::Register()
{
    Core::ComClassRegistry::Register(MMDeviceEnumeratorClassId, &AudioBackend::CreateEnumerator);
    return true;
}

Core::HRESULT AudioBackend::CreateEnumerator(const Core::IID& interfaceId, void** object)
{
    const char* const chosen = std::getenv(BackendVariable);
    // Comparing with a string_view compares the text, not the pointers, and the null test must
    // come first because a string_view can't be made from null. Only the exact lower-case value
    // matches; an unset or different value means ALSA.
    const bool isVirtual = chosen != nullptr && chosen == VirtualBackend;
    // The temporary pointer drops its reference at the end of the statement, so the object lives
    // on only through the reference that a successful query gives the caller.
    return (isVirtual ? MakeVirtualEnumerator() : MakeAlsaEnumerator())->QueryInterface(interfaceId, object);
}

} // namespace Orbilex::Multimedia::Backends
