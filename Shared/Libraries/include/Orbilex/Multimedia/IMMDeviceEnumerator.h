#pragma once

#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Multimedia/AudioPlatform.h"
#include "Orbilex/Multimedia/IMMDevice.h"
#include "Orbilex/Multimedia/IMMDeviceCollection.h"

namespace Orbilex::Multimedia
{

// Lists a backend's audio endpoints. Made by an AudioBackend and used on the creating thread.
class IMMDeviceEnumerator : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};

    // The endpoints of the data flow whose state is in stateMask, in the backend's order.
    virtual Core::HRESULT EnumAudioEndpoints(DataFlow dataFlow, std::uint32_t stateMask,
                                             IMMDeviceCollection** devices) = 0;
    // E_NOTFOUND when the backend names no default endpoint for the role.
    virtual Core::HRESULT GetDefaultAudioEndpoint(DataFlow dataFlow, Role role, IMMDevice** endpoint) = 0;

protected:
    ~IMMDeviceEnumerator() = default;
};

} // namespace Orbilex::Multimedia
