#pragma once

#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Orbilex::Multimedia
{

// The text properties of an endpoint.
class IPropertyStore : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0x886D8EEB, 0x8CF2, 0x4446, {0x8D, 0x02, 0xCD, 0xBA, 0x1D, 0xBD, 0xCF, 0x99}};

    // A property that the endpoint does not have reads as empty text.
    virtual Core::HRESULT GetValue(const PropertyKey& key, Core::tstring& value) = 0;

protected:
    ~IPropertyStore() = default;
};

} // namespace Orbilex::Multimedia
