#pragma once

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "Orbilex/Core/Event.h"
#include "Orbilex/Core/ResultCodes.h"

namespace Orbilex::Multimedia::Backends
{

// Stands in for the audio engine's signal: a thread that polls a started PCM and sets the
// render thread's wake event whenever at least one period is free. It runs no handler and touches
// nothing of the device. After each wake it waits until the render step has returned its buffer (or
// for one buffer time at most, so that a step that fails does not end the wakes), since the PCM
// stays writable until then.
class AlsaWakePump
{
public:
    AlsaWakePump() = default;
    AlsaWakePump(const AlsaWakePump&) = delete;
    AlsaWakePump& operator=(const AlsaWakePump&) = delete;
    ~AlsaWakePump();

    // The PCM must stay open until Stop.
    Core::HRESULT Start(snd_pcm_t* pcm, Core::Event::Handle wake, std::uint32_t stepTimeout);
    void Stop();
    // Called by the render step once it has written its frames.
    void NotifyRendered();

private:
    void Run(snd_pcm_t* pcm, Core::Event::Handle wake, std::vector<pollfd> descriptors,
             std::uint32_t stepTimeout);

    std::thread thread;
    // Written to end the poll.
    int stopDescriptor = -1;
    Core::Event rendered;
};

} // namespace Orbilex::Multimedia::Backends
