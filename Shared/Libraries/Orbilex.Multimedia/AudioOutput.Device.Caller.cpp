#include "Orbilex/Multimedia/AudioOutput.h"

#include <optional>
#include <string_view>

namespace Orbilex::Multimedia
{

AudioOutput::Device::Caller::Caller(Device* device) : device(device) {}

AudioOutput::Device::Caller::~Caller()
{
    RequestStop();
    Wait();
}

void AudioOutput::Device::Caller::RequestStop()
{
    Thread::RequestStop();
    wakeEvent.Set();
}

void AudioOutput::Device::Caller::Run()
{
    std::optional<Core::ComInitializer> apartment;
    try
    {
        apartment.emplace(false);
    }
    catch (const Core::ComException& error)
    {
        // Nothing here needs the apartment: rendering goes on without it.
        device->KeepRenderError(error);
    }
    while (!IsStopRequested())
    {
        wakeEvent.Wait(Core::INFINITE);
        if (!IsStopRequested() && device->IsActive())
        {
            RenderKeepingErrors();
        }
    }
}

// An error must not end the thread, or the process with it: it is kept for the owner, and the next
// wake renders again. This thread never calls Exit, so nothing needs to unwind past here.
void AudioOutput::Device::Caller::RenderKeepingErrors()
{
    try
    {
        device->Render();
    }
    catch (const Core::ComException& error)
    {
        device->KeepRenderError(error);
    }
    catch (...)
    {
        device->KeepRenderError(Core::ComException(Core::E_UNEXPECTED));
    }
}

} // namespace Orbilex::Multimedia
