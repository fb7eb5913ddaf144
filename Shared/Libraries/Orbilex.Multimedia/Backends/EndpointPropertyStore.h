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

    Core::HRESULT GetValue(const PropertyKey& key, Core::tstring& value) override;

private:
    const Core::tstring friendlyName;
};

} // namespace Orbilex::Multimedia::Backends
