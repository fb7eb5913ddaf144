#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Orbilex/Core/ComInitializer.h"
#include "Orbilex/Multimedia/AudioBackend.h"

namespace Orbilex::Multimedia
{

// The active audio render endpoints of a backend, listed once at construction, each as a Device.
// Endpoints that cannot be opened are left out, so a machine without a usable sound card has no
// devices.
class AudioOutput
{
public:
    class Device;

    // What a DataRequired handler is asked for: frameCount frames to write at buffer, in the
    // device's sample type with the channels of a frame interleaved. The buffer is valid only
    // during the call.
    struct DataRequiredEventArgs
    {
        std::uint64_t frameCount = 0;
        void* buffer = nullptr;
    };

    // Fails with the backend's result when it makes no enumerator.
    AudioOutput(const std::shared_ptr<Core::ComInitializer>& comInitializer, const AudioBackend& backend);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    const std::vector<std::shared_ptr<Device>>& GetDevices() const;
    // Empty when the platform names no default endpoint; otherwise, when the default endpoint is
    // listed, the same object as its entry in GetDevices.
    const std::shared_ptr<Device>& GetDefaultMultimediaDevice() const;

private:
    std::vector<std::shared_ptr<Device>> devices;
    std::shared_ptr<Device> defaultMultimediaDevice;
};

} // namespace Orbilex::Multimedia

// The devices are what an AudioOutput hands out, so its users get their class with it.
#include "Orbilex/Multimedia/AudioOutput.Device.h"
