/*
 * Swaps the registered factory of the device enumerator class for the length of a scope. The
 * constructor keeps what Register hands back and the destructor registers it again, so nested
 * instances must end in the reverse order of their creation.
 */
#pragma once

#include <utility>
#include <vector>

#include "Backends/EndpointEnumerator.h"
#include "Orbilex/Core/ComClassRegistry.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Orbilex::Multimedia::Testing
{

// Makes the endpoint enumerator class offer the given endpoints while it lives, then puts back
// the backend that was registered before.
class ScopedEnumeratorClass
{
public:
    ScopedEnumeratorClass(std::vector<Core::ComPointer<IMMDevice>> endpoints,
                          Core::ComPointer<IMMDevice> defaultEndpoint)
    {
        previous = Core::ComClassRegistry::Register(
            MMDeviceEnumeratorClassId,
            [endpoints = std::move(endpoints),
             defaultEndpoint = std::move(defaultEndpoint)](const Core::IID& interfaceId, void** object)
            {
                // Each request builds a new enumerator from the captured endpoints, which stay in
                // the lambda for the next request. The caller's reference comes from
                // QueryInterface, whose result is passed on.
                return Core::MakeComObject<Backends::EndpointEnumerator>(endpoints, defaultEndpoint)
                    ->QueryInterface(interfaceId, object);
            });
    }
    ScopedEnumeratorClass(const ScopedEnumeratorClass&) = delete;
    ScopedEnumeratorClass& operator=(const ScopedEnumeratorClass&) = delete;
    ~ScopedEnumeratorClass()
    {
        Core::ComClassRegistry::Register(MMDeviceEnumeratorClassId, std::move(previous));
    }

private:
    Core::ComClassRegistry::Factory previous;
};

} // namespace Orbilex::Multimedia::Testing
