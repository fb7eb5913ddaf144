#pragma once

#include "Backends/Alsa/AlsaEndpointInfo.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Multimedia/IMMDevice.h"

namespace Orbilex::Multimedia::Backends
{

// One output PCM of the ALSA configuration.
class AlsaEndpoint : public Core::ComObject<IMMDevice>
{
public:
    explicit AlsaEndpoint(AlsaEndpointInfo info);

    // Makes an AlsaAudioClient; the PCM opens only when its stream is initialised.
    Core::HRESULT Activate(const Core::IID& interfaceId, std::uint32_t classContext, void** object) override;
    Core::HRESULT OpenPropertyStore(std::uint32_t access, IPropertyStore** properties) override;
    Core::HRESULT GetId(Core::tstring& id) override;

private:
    const AlsaEndpointInfo info;
};

} // namespace Orbilex::Multimedia::Backends
