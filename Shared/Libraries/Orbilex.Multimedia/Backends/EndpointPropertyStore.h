#pragma once

#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Multimedia/IPropertyStore.h"

namespace Orbilex::Multimedia::Backends
{

// The properties of an endpoint of either backend: only its friendly name.
class EndpointPropertyStore : public Core::ComObject<IPropertyStore>
{
public:
    explicit EndpointPropertyStore(Core::tstring friendlyName);

    // What an endpoint's OpenPropertyStore answers: a new store, with one reference, in *properties.
    static Core::HRESULT Open(Core::tstring friendlyName, IPropertyStore** properties);

    Core::HRESULT GetValue(const PropertyKey& key, Core::tstring& value) override;

private:
    const Core::tstring friendlyName;
};

} // namespace Orbilex::Multimedia::Backends
