/*
 * Serves a fixed list of endpoints by index, giving the caller a reference of its own to each one
 * fetched.
 */
#include "Backends/EndpointCollection.h"

#include <utility>

namespace Orbilex::Multimedia::Backends
{

EndpointCollection::EndpointCollection(std::vector<Core::ComPointer<IMMDevice>> endpoints)
    : endpoints(std::move(endpoints))
{
}

Core::HRESULT EndpointCollection::GetCount(std::uint32_t* count)
{
    if (count == nullptr)
    {
        return Core::E_POINTER;
    }
    *count = static_cast<std::uint32_t>(endpoints.size());
    return Core::S_OK;
}

Core::HRESULT EndpointCollection::Item(std::uint32_t index, IMMDevice** device)
{
    if (device == nullptr)
    {
        return Core::E_POINTER;
    }
    *device = nullptr;
    if (index >= endpoints.size())
    {
        return Core::E_INVALIDARG;
    }
    // Copying a null entry leaves the output null, which tells a vanished endpoint apart from an
    // index out of range, refused above.
    endpoints[index].CopyTo(device);
    return *device == nullptr ? E_NOTFOUND : Core::S_OK;
}

} // namespace Orbilex::Multimedia::Backends
