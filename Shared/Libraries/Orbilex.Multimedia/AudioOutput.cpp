/*
 * Lists the active render endpoints of a backend as Device objects and finds the default one for
 * multimedia. Failing to create the enumerator or the collection throws, while a single endpoint
 * that fails is skipped. The default is looked up separately and then matched by id against the
 * list, so both accessors hand out the same object where they can.
 */
#include "Orbilex/Multimedia/AudioOutput.h"

#include <algorithm>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/IMMDeviceEnumerator.h"

namespace Orbilex::Multimedia
{

namespace
{

// An endpoint that cannot be made into a device is left out, as one that cannot be fetched is.
std::shared_ptr<AudioOutput::Device>
TryMakeDevice(const std::shared_ptr<Core::ComInitializer>& comInitializer,
              const Core::ComPointer<IMMDevice>& endpoint)
{
    // Only ComException means an unusable endpoint; anything else, such as std::bad_alloc, leaves
    // the constructor.
    try
    {
        return std::make_shared<AudioOutput::Device>(comInitializer, endpoint);
    }
    catch (const Core::ComException&)
    {
        return nullptr;
    }
}

} // namespace

AudioOutput::AudioOutput(const std::shared_ptr<Core::ComInitializer>& comInitializer,
                         const AudioBackend& backend)
{
    Core::ComPointer<IMMDeviceEnumerator> enumerator;
    _ThrowIfFailed(backend.CreateEnumerator(&enumerator));
    Core::ComPointer<IMMDeviceCollection> collection;
    _ThrowIfFailed(enumerator->EnumAudioEndpoints(DataFlow::Render, DeviceStateActive, &collection));
    std::uint32_t count = 0;
    _ThrowIfFailed(collection->GetCount(&count));
    for (std::uint32_t index = 0; index < count; ++index)
    {
        Core::ComPointer<IMMDevice> endpoint;
        if (Core::FAILED(collection->Item(index, &endpoint)))
        {
            continue;
        }
        if (std::shared_ptr<Device> device = TryMakeDevice(comInitializer, endpoint))
        {
            devices.push_back(std::move(device));
        }
    }
    Core::ComPointer<IMMDevice> defaultEndpoint;
    if (Core::FAILED(
            enumerator->GetDefaultAudioEndpoint(DataFlow::Render, Role::Multimedia, &defaultEndpoint)) ||
        !defaultEndpoint)
    {
        // Having no default endpoint is not an error: the default device stays null, and callers
        // of GetDefaultMultimediaDevice must allow for that.
        return;
    }
    defaultMultimediaDevice = TryMakeDevice(comInitializer, defaultEndpoint);
    if (!defaultMultimediaDevice)
    {
        return;
    }
    const auto listed = std::find_if(devices.begin(), devices.end(),
                                     [this](const std::shared_ptr<Device>& device)
                                     { return device->GetId() == defaultMultimediaDevice->GetId(); });
    if (listed != devices.end())
    {
        // Drops the second Device made for this endpoint, whose destructor ends its render thread.
        // A default missing from the list keeps its own object.
        defaultMultimediaDevice = *listed;
    }
}

AudioOutput::~AudioOutput() = default;

const std::vector<std::shared_ptr<AudioOutput::Device>>& AudioOutput::GetDevices() const
{
    return devices;
}

const std::shared_ptr<AudioOutput::Device>& AudioOutput::GetDefaultMultimediaDevice() const
{
    return defaultMultimediaDevice;
}

} // namespace Orbilex::Multimedia
