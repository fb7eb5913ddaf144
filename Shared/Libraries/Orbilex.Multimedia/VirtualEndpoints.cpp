/*
 * Provides an audio backend whose endpoints are objects in memory, made from the given settings.
 * The enumerators it hands out and the Tick and GetRecordedBytes calls reach the same endpoint
 * objects through one shared Endpoints, and an endpoint's index is its place in the settings.
 */
#include "Orbilex/Multimedia/VirtualEndpoints.h"

#include <utility>

#include "Backends/EndpointEnumerator.h"
#include "Backends/Virtual/VirtualEndpoint.h"

namespace Orbilex::Multimedia
{

class VirtualEndpoints::Endpoints
{
public:
    std::vector<Core::ComPointer<Backends::VirtualEndpoint>> listed;
    // Stays null when no default was chosen.
    Core::ComPointer<IMMDevice> defaultEndpoint;

    // Its maker names the endpoints it made, so another index is a mistake of the caller's code.
    Backends::VirtualEndpoint& At(std::size_t endpoint) const { return *listed.at(endpoint).Get(); }
};

VirtualEndpoints::VirtualEndpoints(std::vector<VirtualEndpointSettings> settings,
                                   std::optional<std::size_t> defaultEndpoint)
    : endpoints(std::make_shared<Endpoints>())
{
    for (VirtualEndpointSettings& endpoint : settings)
    {
        endpoints->listed.push_back(Core::MakeComObject<Backends::VirtualEndpoint>(std::move(endpoint)));
    }
    if (defaultEndpoint)
    {
        // The default can be looked up only after the loop has filled the list. It is one of the
        // listed objects, not a second endpoint.
        endpoints->defaultEndpoint = Core::ComPointer<IMMDevice>(&endpoints->At(*defaultEndpoint));
    }
}

VirtualEndpoints::~VirtualEndpoints() = default;

AudioBackend VirtualEndpoints::GetBackend() const
{
    // The function holds its own share of the endpoints, so the backend keeps working after this
    // VirtualEndpoints is destroyed.
    return AudioBackend(
        [endpoints = endpoints](IMMDeviceEnumerator** enumerator)
        {
            std::vector<Core::ComPointer<IMMDevice>> listed(endpoints->listed.begin(),
                                                            endpoints->listed.end());
            Core::ComPointer<IMMDeviceEnumerator>(Core::MakeComObject<Backends::EndpointEnumerator>(
                                                      std::move(listed), endpoints->defaultEndpoint))
                .CopyTo(enumerator);
            return Core::S_OK;
        });
}

bool VirtualEndpoints::Tick(std::size_t endpoint) const
{
    return endpoints->At(endpoint).Tick();
}

std::vector<std::byte> VirtualEndpoints::GetRecordedBytes(std::size_t endpoint) const
{
    return endpoints->At(endpoint).GetRecordedBytes();
}

} // namespace Orbilex::Multimedia
