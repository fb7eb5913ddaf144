#pragma once

#include <alsa/asoundlib.h>

#include <string>

#include "Orbilex/Core/ResultCodes.h"

namespace Orbilex::Multimedia::Backends
{

// Owns one open playback PCM.
class AlsaPcm
{
public:
    AlsaPcm() = default;
    AlsaPcm(const AlsaPcm&) = delete;
    AlsaPcm& operator=(const AlsaPcm&) = delete;
    ~AlsaPcm();

    // Closes what was open first; returns libasound's result (a negative errno on failure).
    int Open(const std::string& name, int mode);
    void Close();
    snd_pcm_t* Get() const { return pcm; }

    // S_OK for a libasound result that is not negative. The result code of a failed call: a busy device is
    // "device in use", a vanished one "device invalidated", anything else the system's code for the errno.
    static Core::HRESULT ResultOf(int error);

    // libasound prints its errors to the standard error stream; the system reports its own.
    static void SilenceLibraryMessages();

private:
    snd_pcm_t* pcm = nullptr;
};

} // namespace Orbilex::Multimedia::Backends
