#pragma once

#include <functional>

#include "Orbilex/Core/Guid.h"
#include "Orbilex/Core/ResultCodes.h"

namespace Orbilex::Core
{

// No factory is registered for the class id.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

// Maps class ids to factories, so that objects are created by class id as the platform's object
// creation does. Safe to use from any thread.
class ComClassRegistry
{
public:
    // Creates an object and stores its interfaceId interface, with one reference, in *object
    // (converted to void*); a failure leaves *object null.
    using Factory = std::function<HRESULT(const IID& interfaceId, void** object)>;

    ComClassRegistry() = delete;

    // Installs the factory of a class and returns the one it replaces (empty when there was
    // none); an empty factory removes the class.
    static Factory Register(const CLSID& classId, Factory factory);
    static HRESULT CreateInstance(const CLSID& classId, const IID& interfaceId, void** object);
};

} // namespace Orbilex::Core
