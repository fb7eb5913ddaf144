#pragma once

#include <cstdint>

#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Multimedia/IMMDevice.h"

namespace Orbilex::Multimedia
{

// A fixed list of endpoints, as the enumerator found them.
class IMMDeviceCollection : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0x0BD7A1BE, 0x7A1A, 0x44DB, {0x83, 0x97, 0xCC, 0x53, 0x92, 0x38, 0x7B, 0x5E}};

    virtual Core::HRESULT GetCount(std::uint32_t* count) = 0;
    virtual Core::HRESULT Item(std::uint32_t index, IMMDevice** device) = 0;

protected:
    ~IMMDeviceCollection() = default;
};

} // namespace Orbilex::Multimedia
