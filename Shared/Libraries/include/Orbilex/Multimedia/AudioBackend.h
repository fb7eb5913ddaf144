#pragma once

#include <functional>
#include <string_view>

#include "Orbilex/Core/ResultCodes.h"

namespace Orbilex::Multimedia
{

class IMMDeviceEnumerator;

// Where an AudioOutput finds its render endpoints. The program that makes the output chooses the
// backend; the library reads no setting of its own.
class AudioBackend
{
public:
    // Makes an enumerator of the backend's endpoints and hands the caller its one reference.
    using EnumeratorFactory = std::function<Core::HRESULT(IMMDeviceEnumerator** enumerator)>;

    explicit AudioBackend(EnumeratorFactory factory);

    // The output PCMs of the ALSA configuration.
    static AudioBackend Alsa();
    // Two endpoints in memory that play on their own clocks: "Virtual speakers" (48,000 Hz, the
    // default) and "Virtual headphones" (44,100 Hz), for tests and for machines without a sound card.
    // Each enumerator gets endpoints of its own.
    static AudioBackend Virtual();
    // The backend that a program's setting names: "virtual" is Virtual; anything else, the empty name
    // included, is ALSA.
    static AudioBackend Named(std::string_view name);

    Core::HRESULT CreateEnumerator(IMMDeviceEnumerator** enumerator) const;

private:
    EnumeratorFactory factory;
};

} // namespace Orbilex::Multimedia
