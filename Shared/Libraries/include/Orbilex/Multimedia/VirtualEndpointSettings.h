#pragma once

#include <cstdint>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"

namespace Orbilex::Multimedia
{

// Who plays a virtual endpoint's periods: its own clock thread, one period per period time, or the
// owner through VirtualEndpoints::Tick, which makes rendering step by step and repeatable.
enum class VirtualClock
{
    Automatic,
    Manual,
};

// What a virtual endpoint is and how it behaves, failures included.
struct VirtualEndpointSettings
{
    Core::tstring id;
    Core::tstring name;
    WaveFormatExtensible mixFormat = WaveFormatExtensible::IeeeFloat(2, 48000, 32);
    // In 100-ns units.
    std::int64_t defaultPeriod = 100000;
    std::int64_t minimumPeriod = 30000;
    VirtualClock clock = VirtualClock::Automatic;
    // Rendered frames beyond this many are played but not kept.
    std::uint32_t recordedFrameLimit = 48000;
    // Results that the endpoint's operations give instead of succeeding.
    Core::HRESULT idResult = Core::S_OK;
    Core::HRESULT activateResult = Core::S_OK;
    Core::HRESULT initializeResult = Core::S_OK;
    Core::HRESULT startResult = Core::S_OK;
};

} // namespace Orbilex::Multimedia
