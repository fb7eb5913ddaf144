/*
 * Chooses where audio endpoints come from. An AudioBackend holds a factory function, set by Alsa,
 * Virtual or Named, and CreateEnumerator calls it to make a device enumerator. Both factories here
 * collect endpoints and a default one, wrap them in the same EndpointEnumerator type and pass it
 * out through HandOut.
 */
#include "Orbilex/Multimedia/AudioBackend.h"

#include <utility>
#include <vector>

#include "Backends/Alsa/AlsaEndpointFinder.h"
#include "Backends/EndpointEnumerator.h"
#include "Backends/Virtual/VirtualEndpoint.h"

namespace Orbilex::Multimedia
{

namespace
{

constexpr std::string_view VirtualBackendName = "virtual";

Core::ComPointer<IMMDevice> MakeVirtualEndpoint(const wchar_t* id, const wchar_t* name,
                                                std::uint32_t samplesPerSecond)
{
    VirtualEndpointSettings settings;
    settings.id = id;
    settings.name = name;
    // Stereo 32-bit float; the two virtual endpoints differ in rate, so code that assumes one
    // fixed rate shows up.
    settings.mixFormat = WaveFormatExtensible::IeeeFloat(2, samplesPerSecond, 32);
    return Core::MakeComObject<Backends::VirtualEndpoint>(std::move(settings));
}

Core::HRESULT HandOut(const Core::ComPointer<IMMDeviceEnumerator>& made, IMMDeviceEnumerator** enumerator)
{
    made.CopyTo(enumerator);
    return Core::S_OK;
}

Core::HRESULT CreateVirtualEnumerator(IMMDeviceEnumerator** enumerator)
{
    std::vector<Core::ComPointer<IMMDevice>> endpoints{
        MakeVirtualEndpoint(L"virtual:speakers", L"Virtual speakers", 48000),
        MakeVirtualEndpoint(L"virtual:headphones", L"Virtual headphones", 44100)};
    // Taken before the vector is moved from below; afterwards front() could not be relied on. The
    // speakers are thus the default.
    Core::ComPointer<IMMDevice> defaultEndpoint = endpoints.front();
    return HandOut(
        Core::MakeComObject<Backends::EndpointEnumerator>(std::move(endpoints), std::move(defaultEndpoint)),
        enumerator);
}

Core::HRESULT CreateAlsaEnumerator(IMMDeviceEnumerator** enumerator)
{
    Backends::AlsaEndpointFinder::Endpoints found = Backends::AlsaEndpointFinder::Find();
    return HandOut(Core::MakeComObject<Backends::EndpointEnumerator>(std::move(found.endpoints),
                                                                     std::move(found.defaultEndpoint)),
                   enumerator);
}

} // namespace

AudioBackend::AudioBackend(EnumeratorFactory factory) : factory(std::move(factory)) {}

AudioBackend AudioBackend::Alsa()
{
    return AudioBackend(&CreateAlsaEnumerator);
}

AudioBackend AudioBackend::Virtual()
{
    return AudioBackend(&CreateVirtualEnumerator);
}

// Only the exact, case-sensitive name selects the virtual endpoints. An empty or unknown name
// falls back to ALSA without an error.
AudioBackend AudioBackend::Named(std::string_view name)
{
    return name == VirtualBackendName ? Virtual() : Alsa();
}

Core::HRESULT AudioBackend::CreateEnumerator(IMMDeviceEnumerator** enumerator) const
{
    if (enumerator == nullptr)
    {
        return Core::E_POINTER;
    }
    *enumerator = nullptr;
    // An empty factory is reported as a result code, since calling an empty std::function would
    // throw.
    return factory ? factory(enumerator) : Core::E_UNEXPECTED;
}

} // namespace Orbilex::Multimedia
