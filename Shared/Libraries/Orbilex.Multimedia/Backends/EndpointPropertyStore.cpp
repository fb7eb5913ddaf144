/*
 * Holds a copy of one endpoint's friendly name and answers property reads from it, so the store
 * doesn't depend on the endpoint after it is opened.
 */
#include "Backends/EndpointPropertyStore.h"

#include <utility>

namespace Orbilex::Multimedia::Backends
{

EndpointPropertyStore::EndpointPropertyStore(Core::tstring friendlyName)
    : friendlyName(std::move(friendlyName))
{
}

Core::HRESULT EndpointPropertyStore::Open(Core::tstring friendlyName, IPropertyStore** properties)
{
    if (properties == nullptr)
    {
        return Core::E_POINTER;
    }
    *properties = Core::MakeComObject<EndpointPropertyStore>(std::move(friendlyName)).Detach();
    return Core::S_OK;
}

Core::HRESULT EndpointPropertyStore::GetValue(const PropertyKey& key, Core::tstring& value)
{
    // A key matches only when both its format id and its property id do.
    const bool isFriendlyName =
        key.formatId == DeviceFriendlyNameKey.formatId && key.propertyId == DeviceFriendlyNameKey.propertyId;
    // An unknown key still succeeds and yields an empty string, so callers can't detect a missing
    // property from the result code.
    value = isFriendlyName ? friendlyName : Core::tstring();
    return Core::S_OK;
}

} // namespace Orbilex::Multimedia::Backends
