/*
 * Plays the part of a sound device whose results are scripted by its settings and whose output is
 * kept in memory. Activate makes clients that hold a reference to this endpoint, while the
 * endpoint knows its started clients only by plain pointers, which they remove when they stop.
 * Tick plays one period for those clients and waits for a render step to report back through
 * FinishStep. The lock guards the client list, the recording and the counters together.
 */
#include "Backends/Virtual/VirtualEndpoint.h"

#include <algorithm>
#include <utility>

#include "Backends/EndpointPropertyStore.h"
#include "Backends/Virtual/VirtualAudioClient.h"
#include "Orbilex/Multimedia/IAudioClient.h"

namespace Orbilex::Multimedia::Backends
{

namespace
{

// Long enough for a loaded machine, short enough that a test that waits in vain ends.
constexpr std::uint32_t StepTimeout = 5000;

} // namespace

VirtualEndpoint::VirtualEndpoint(VirtualEndpointSettings settings) : settings(std::move(settings)) {}

Core::HRESULT VirtualEndpoint::Activate(const Core::IID& interfaceId, std::uint32_t, void** object)
{
    if (object == nullptr)
    {
        return Core::E_POINTER;
    }
    *object = nullptr;
    if (Core::FAILED(settings.activateResult))
    {
        return settings.activateResult;
    }
    // The new client owns a reference to this endpoint, whose lock and settings it uses for its
    // whole life.
    return Core::MakeComObject<VirtualAudioClient>(Core::ComPointer<VirtualEndpoint>(this))
        ->QueryInterface(interfaceId, object);
}

Core::HRESULT VirtualEndpoint::OpenPropertyStore(std::uint32_t, IPropertyStore** properties)
{
    return EndpointPropertyStore::Open(settings.name, properties);
}

Core::HRESULT VirtualEndpoint::GetId(Core::tstring& id)
{
    if (Core::FAILED(settings.idResult))
    {
        return settings.idResult;
    }
    id = settings.id;
    return Core::S_OK;
}

// Returns true once a render step has finished after the period was played, and false when no
// client is started or none finishes in time.
bool VirtualEndpoint::Tick()
{
    std::uint64_t stepsBefore = 0;
    {
        const Core::CriticalSection::AutoLock guard(lock);
        if (startedClients.empty())
        {
            return false;
        }
        // The count is noted and the event reset before any client is signalled, under the lock
        // that finishing a step also needs, so even a very quick step is seen.
        stepsBefore = finishedSteps;
        stepFinished.Reset();
        for (VirtualAudioClient* client : startedClients)
        {
            client->PlayPeriod();
        }
    }
    // Waits without the lock, since the render step takes it to get and release its buffer. With
    // several clients, the first finished step ends the wait.
    stepFinished.Wait(StepTimeout);
    const Core::CriticalSection::AutoLock guard(lock);
    // The count decides, not the wait, so a step that finishes right at the timeout still counts.
    return finishedSteps > stepsBefore;
}

std::vector<std::byte> VirtualEndpoint::GetRecordedBytes() const
{
    const Core::CriticalSection::AutoLock guard(lock);
    // The copy is made under the lock, so the caller can read it while rendering goes on.
    return recordedBytes;
}

std::uint32_t VirtualEndpoint::GetInitializeCount() const
{
    const Core::CriticalSection::AutoLock guard(lock);
    return initializeCount;
}

std::optional<VirtualInitialization> VirtualEndpoint::GetLastInitialization() const
{
    const Core::CriticalSection::AutoLock guard(lock);
    return lastInitialization;
}

void VirtualEndpoint::SetBufferResult(Core::HRESULT result)
{
    const Core::CriticalSection::AutoLock guard(lock);
    bufferResult = result;
}

void VirtualEndpoint::NoteInitialization(const VirtualInitialization& initialization)
{
    ++initializeCount;
    lastInitialization = initialization;
}

// Called with the lock held. Repeated calls change nothing, which matters because a client reports
// its stop from Stop and again from its destructor.
void VirtualEndpoint::NoteStarted(VirtualAudioClient* client, bool started)
{
    const auto found = std::find(startedClients.begin(), startedClients.end(), client);
    if (started && found == startedClients.end())
    {
        startedClients.push_back(client);
    }
    else if (!started && found != startedClients.end())
    {
        startedClients.erase(found);
    }
}

void VirtualEndpoint::Record(const std::byte* data, std::size_t byteCount, std::size_t blockAlign)
{
    const std::size_t limit = settings.recordedFrameLimit * blockAlign;
    // Keeps only what still fits: with a limit of 800 bytes and 700 recorded, 100 of 200 new bytes
    // are kept. The inner minimum stops the subtraction from wrapping when the recording is
    // already past a limit computed from a smaller frame size.
    const std::size_t kept = std::min(byteCount, limit - std::min(limit, recordedBytes.size()));
    recordedBytes.insert(recordedBytes.end(), data, data + kept);
}

void VirtualEndpoint::FinishStep()
{
    // Runs under the lock, for refused loans as well as queued buffers, so Tick can compare counts
    // reliably.
    ++finishedSteps;
    stepFinished.Set();
}

} // namespace Orbilex::Multimedia::Backends
