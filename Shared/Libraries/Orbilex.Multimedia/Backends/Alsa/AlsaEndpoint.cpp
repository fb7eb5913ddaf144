/*
 * Presents one probed PCM as an IMMDevice, answering from the stored endpoint information without
 * opening the PCM.
 */
#include "Backends/Alsa/AlsaEndpoint.h"

#include <utility>

#include "Backends/Alsa/AlsaAudioClient.h"
#include "Backends/EndpointPropertyStore.h"

namespace Orbilex::Multimedia::Backends
{

AlsaEndpoint::AlsaEndpoint(AlsaEndpointInfo info) : info(std::move(info)) {}

Core::HRESULT AlsaEndpoint::Activate(const Core::IID& interfaceId, std::uint32_t, void** object)
{
    if (object == nullptr)
    {
        return Core::E_POINTER;
    }
    *object = nullptr;
    // The pointer made here lasts only for this statement, so the client survives through the
    // reference QueryInterface hands out. If the interface is refused, the client is destroyed
    // again.
    return Core::MakeComObject<AlsaAudioClient>(info)->QueryInterface(interfaceId, object);
}

Core::HRESULT AlsaEndpoint::OpenPropertyStore(std::uint32_t, IPropertyStore** properties)
{
    return EndpointPropertyStore::Open(info.friendlyName, properties);
}

Core::HRESULT AlsaEndpoint::GetId(Core::tstring& id)
{
    id = info.id;
    return Core::S_OK;
}

} // namespace Orbilex::Multimedia::Backends
