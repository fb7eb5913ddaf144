#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Backends/Alsa/AlsaEndpointInfo.h"
#include "Backends/Alsa/AlsaPcm.h"
#include "Orbilex/Core/ComPointer.h"
#include "Orbilex/Multimedia/IMMDevice.h"

namespace Orbilex::Multimedia::Backends
{

// Lists the output PCMs that the ALSA configuration offers and that open and take float stereo
// here, each opened without blocking only as long as its probe takes.
class AlsaEndpointFinder
{
public:
    struct Endpoints
    {
        std::vector<Core::ComPointer<IMMDevice>> endpoints;
        // The PCM named "default", when it is among them.
        Core::ComPointer<IMMDevice> defaultEndpoint;
    };

    AlsaEndpointFinder() = delete;

    // An unreadable configuration gives no endpoints, as a machine without sound does.
    static Endpoints Find();

private:
    struct Candidate
    {
        std::string name;
        std::string description;
    };

    static std::vector<Candidate> ListOutputPcms();
    static std::optional<AlsaEndpointInfo> Probe(const Candidate& candidate);
    static bool ProbeMixFormat(AlsaPcm& pcm, AlsaEndpointInfo& info);
};

} // namespace Orbilex::Multimedia::Backends
