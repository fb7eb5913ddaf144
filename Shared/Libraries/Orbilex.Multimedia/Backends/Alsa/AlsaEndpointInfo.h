#pragma once

#include <cstdint>
#include <string>

#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"

namespace Orbilex::Multimedia::Backends
{

// What the enumeration learnt of one output PCM.
struct AlsaEndpointInfo
{
    // The PCM's name, which is also the endpoint id.
    Core::tstring id;
    Core::tstring friendlyName;
    // What shared mode opens: the PCM itself, or a conversion plug-in around it when the PCM
    // cannot take float stereo.
    std::string sharedPcmName;
    // The hardware device behind the PCM, or the PCM itself when no card is behind it.
    std::string exclusivePcmName;
    WaveFormatExtensible mixFormat;
    // In 100-ns units.
    std::int64_t defaultPeriod = 0;
    std::int64_t minimumPeriod = 0;
};

} // namespace Orbilex::Multimedia::Backends
