#pragma once

#include <vector>

#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Multimedia/IMMDeviceCollection.h"

namespace Orbilex::Multimedia::Backends
{

// The endpoints that an enumeration found, in its order. A null entry stands for an endpoint that
// went away after it was listed: fetching it fails with E_NOTFOUND.
class EndpointCollection : public Core::ComObject<IMMDeviceCollection>
{
public:
    explicit EndpointCollection(std::vector<Core::ComPointer<IMMDevice>> endpoints);

    Core::HRESULT GetCount(std::uint32_t* count) override;
    Core::HRESULT Item(std::uint32_t index, IMMDevice** device) override;

private:
    const std::vector<Core::ComPointer<IMMDevice>> endpoints;
};

} // namespace Orbilex::Multimedia::Backends
