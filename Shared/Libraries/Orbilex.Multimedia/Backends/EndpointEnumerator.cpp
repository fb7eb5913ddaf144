/*
 * Answers endpoint queries from a list and a default that are fixed at construction. Each
 * enumeration wraps a copy of the list in a new collection, whose reference passes to the caller,
 * so a collection stays usable after the enumerator is gone.
 */
#include "Backends/EndpointEnumerator.h"

#include <utility>

#include "Backends/EndpointCollection.h"

namespace Orbilex::Multimedia::Backends
{

EndpointEnumerator::EndpointEnumerator(std::vector<Core::ComPointer<IMMDevice>> endpoints,
                                       Core::ComPointer<IMMDevice> defaultEndpoint)
    : endpoints(std::move(endpoints)), defaultEndpoint(std::move(defaultEndpoint))
{
}

Core::HRESULT EndpointEnumerator::EnumAudioEndpoints(DataFlow dataFlow, std::uint32_t stateMask,
                                                     IMMDeviceCollection** devices)
{
    if (devices == nullptr)
    {
        return Core::E_POINTER;
    }
    // A capture query, or a mask without the active bit, is no error: it succeeds with an empty
    // collection.
    const bool matches = dataFlow == DataFlow::Render && (stateMask & DeviceStateActive) != 0;
    *devices = Core::MakeComObject<EndpointCollection>(matches ? endpoints
                                                               : std::vector<Core::ComPointer<IMMDevice>>())
                   .Detach();
    return Core::S_OK;
}

Core::HRESULT EndpointEnumerator::GetDefaultAudioEndpoint(DataFlow dataFlow, Role, IMMDevice** endpoint)
{
    if (endpoint == nullptr)
    {
        return Core::E_POINTER;
    }
    *endpoint = nullptr;
    // Unlike the enumeration, asking for a default that doesn't exist fails, with the output
    // already set to null.
    if (dataFlow != DataFlow::Render || !defaultEndpoint)
    {
        return E_NOTFOUND;
    }
    defaultEndpoint.CopyTo(endpoint);
    return Core::S_OK;
}

} // namespace Orbilex::Multimedia::Backends
