#pragma once

#include <cstdint>

#include "Orbilex/Multimedia/AudioPlatform.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"

namespace Orbilex::Multimedia::Backends
{

// The parameters of the last successful stream initialisation on a virtual endpoint.
struct VirtualInitialization
{
    ShareMode shareMode = ShareMode::Shared;
    std::uint32_t streamFlags = 0;
    std::int64_t bufferDuration = 0;
    std::int64_t periodicity = 0;
    WaveFormatExtensible format;
};

} // namespace Orbilex::Multimedia::Backends
