/*
 * Wraps a fixed list of endpoints and a default one in an AudioBackend whose callback makes a new
 * enumerator over them at each call.
 */
#pragma once

#include <utility>
#include <vector>

#include "Backends/EndpointEnumerator.h"
#include "Orbilex/Multimedia/AudioBackend.h"

namespace Orbilex::Multimedia::Testing
{

// A backend whose every enumerator offers the given endpoint objects.
inline AudioBackend EndpointBackend(std::vector<Core::ComPointer<IMMDevice>> endpoints,
                                    Core::ComPointer<IMMDevice> defaultEndpoint)
{
    // The lambda holds the endpoints by value, so they do not depend on this function's arguments
    // once it returns.
    return AudioBackend(
        [endpoints = std::move(endpoints),
         defaultEndpoint = std::move(defaultEndpoint)](IMMDeviceEnumerator** enumerator)
        {
            Core::ComPointer<IMMDeviceEnumerator>(
                Core::MakeComObject<Backends::EndpointEnumerator>(endpoints, defaultEndpoint))
                .CopyTo(enumerator);
            return Core::S_OK;
        });
}

} // namespace Orbilex::Multimedia::Testing
