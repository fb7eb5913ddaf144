#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "Orbilex/Multimedia/AudioBackend.h"
#include "Orbilex/Multimedia/VirtualEndpointSettings.h"

namespace Orbilex::Multimedia
{

// Endpoints in memory that their maker keeps hold of: a test's sound cards. They keep what is rendered
// to them, and those on a manual clock play a period only when told to.
class VirtualEndpoints
{
public:
    // The default endpoint is the one at defaultEndpoint, or none.
    VirtualEndpoints(std::vector<VirtualEndpointSettings> settings,
                     std::optional<std::size_t> defaultEndpoint);
    ~VirtualEndpoints();

    // Every enumerator that the backend makes offers these same endpoints.
    AudioBackend GetBackend() const;
    // Plays one period of the endpoint's started streams and waits until one render step has ended;
    // false when no stream is started or no step ended within a few seconds.
    bool Tick(std::size_t endpoint) const;
    // The bytes of the frames rendered to the endpoint so far, in the stream format.
    std::vector<std::byte> GetRecordedBytes(std::size_t endpoint) const;

private:
    class Endpoints;
    std::shared_ptr<Endpoints> endpoints;
};

} // namespace Orbilex::Multimedia
