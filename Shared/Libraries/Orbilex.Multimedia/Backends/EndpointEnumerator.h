#pragma once

#include <vector>

#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Multimedia/IMMDeviceEnumerator.h"

namespace Orbilex::Multimedia::Backends
{

// Offers the render endpoints that a backend found when the enumerator was made; later changes
// are not seen.
class EndpointEnumerator : public Core::ComObject<IMMDeviceEnumerator>
{
public:
    // defaultEndpoint may be empty, and need not be one of the listed objects.
    EndpointEnumerator(std::vector<Core::ComPointer<IMMDevice>> endpoints,
                       Core::ComPointer<IMMDevice> defaultEndpoint);

    // Only render endpoints exist, and all of them are active.
    Core::HRESULT EnumAudioEndpoints(DataFlow dataFlow, std::uint32_t stateMask,
                                     IMMDeviceCollection** devices) override;
    // The same default for every role.
    Core::HRESULT GetDefaultAudioEndpoint(DataFlow dataFlow, Role role, IMMDevice** endpoint) override;

private:
    const std::vector<Core::ComPointer<IMMDevice>> endpoints;
    const Core::ComPointer<IMMDevice> defaultEndpoint;
};

} // namespace Orbilex::Multimedia::Backends
