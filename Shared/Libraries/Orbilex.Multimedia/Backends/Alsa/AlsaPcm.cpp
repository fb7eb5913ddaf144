/*
 * Holds at most one playback handle at a time and translates libasound's negative errno results
 * into HRESULTs. The library's error handler is shared by the whole process, so it is replaced
 * once and not per PCM.
 */
#include "Backends/Alsa/AlsaPcm.h"

#include <cerrno>
#include <mutex>

#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Orbilex::Multimedia::Backends
{

namespace
{

void IgnoreLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

AlsaPcm::~AlsaPcm()
{
    Close();
}

int AlsaPcm::Open(const std::string& name, int mode)
{
    // Without this the previous handle would leak, and could itself keep the device busy for the
    // new call.
    Close();
    const int result = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, mode);
    if (result < 0)
    {
        pcm = nullptr;
    }
    return result;
}

void AlsaPcm::Close()
{
    if (pcm != nullptr)
    {
        snd_pcm_close(pcm);
        pcm = nullptr;
    }
}

Core::HRESULT AlsaPcm::ResultOf(int error)
{
    if (error >= 0)
    {
        return Core::S_OK;
    }
    switch (-error)
    {
    case EBUSY:
        return AUDCLNT_E_DEVICE_IN_USE;
    case ENODEV:
    case ENXIO:
    case ENOENT:
        return AUDCLNT_E_DEVICE_INVALIDATED;
    default:
        return Core::HRESULT_FROM_WIN32(Core::SystemError::ToWin32(-error));
    }
}

void AlsaPcm::SilenceLibraryMessages()
{
    static std::once_flag silenced;
    // Several threads may get here at once; the flag lets one of them set the handler while the
    // others wait.
    std::call_once(silenced, [] { snd_lib_error_set_handler(&IgnoreLibraryMessage); });
}

} // namespace Orbilex::Multimedia::Backends
