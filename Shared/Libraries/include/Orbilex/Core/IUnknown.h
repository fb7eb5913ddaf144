#pragma once

#include <cstdint>

#include "Orbilex/Core/Guid.h"
#include "Orbilex/Core/ResultCodes.h"

namespace Orbilex::Core
{

// No object supports the requested interface.
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);

// Base of every reference-counted platform interface. Each derived interface names itself by a
// static constexpr IID member InterfaceId, which is what QueryInterface and ComPointer look for.
class IUnknown
{
public:
    static constexpr IID InterfaceId{
        0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // On success *object holds an added reference to the interface, converted to void*;
    // otherwise it is null and the result is E_NOINTERFACE (E_POINTER for a null object).
    virtual HRESULT QueryInterface(const IID& interfaceId, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

} // namespace Orbilex::Core
