#pragma once

#include "Orbilex/Core/IUnknown.h"

namespace Orbilex::Multimedia::Backends
{

// Chooses the audio backend behind the endpoint enumerator class. ALSA is the default; the
// environment variable VELMORA_AUDIO=virtual selects two virtual endpoints instead, for tests and
// demonstrations on machines without a sound card. The choice is made each time an enumerator is
// created.
class AudioBackend
{
public:
    AudioBackend() = delete;

    // Installs the enumerator class in the class registry.
    static bool Register();
    static Core::HRESULT CreateEnumerator(const Core::IID& interfaceId, void** object);
};

} // namespace Orbilex::Multimedia::Backends
