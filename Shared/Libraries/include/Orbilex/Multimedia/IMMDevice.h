#pragma once

#include <cstdint>

#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/IPropertyStore.h"

namespace Orbilex::Multimedia
{

// One audio endpoint.
class IMMDevice : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0xD666063F, 0x1587, 0x4E43, {0x81, 0xF1, 0xB9, 0x48, 0xE8, 0x07, 0x36, 0x3F}};

    // Creates an object of the interface (IAudioClient) on the endpoint; each call makes a new one.
    virtual Core::HRESULT Activate(const Core::IID& interfaceId, std::uint32_t classContext,
                                   void** object) = 0;
    virtual Core::HRESULT OpenPropertyStore(std::uint32_t access, IPropertyStore** properties) = 0;
    // The id that tells this endpoint from the others, stable while the process runs.
    virtual Core::HRESULT GetId(Core::tstring& id) = 0;

protected:
    ~IMMDevice() = default;
};

} // namespace Orbilex::Multimedia
