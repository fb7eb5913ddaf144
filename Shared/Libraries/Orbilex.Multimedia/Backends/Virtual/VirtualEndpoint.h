#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Backends/Virtual/VirtualInitialization.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Core/Event.h"
#include "Orbilex/Multimedia/IMMDevice.h"
#include "Orbilex/Multimedia/VirtualEndpointSettings.h"

namespace Orbilex::Multimedia::Backends
{

class VirtualAudioClient;

// An audio endpoint in memory: it plays nothing, keeps what is rendered to it for inspection, and
// stands in for a sound card in tests and on machines without one.
class VirtualEndpoint : public Core::ComObject<IMMDevice>
{
public:
    explicit VirtualEndpoint(VirtualEndpointSettings settings);

    Core::HRESULT Activate(const Core::IID& interfaceId, std::uint32_t classContext, void** object) override;
    Core::HRESULT OpenPropertyStore(std::uint32_t access, IPropertyStore** properties) override;
    Core::HRESULT GetId(Core::tstring& id) override;

    const VirtualEndpointSettings& GetSettings() const { return settings; }

    // Plays one period of every started stream and signals its event, then waits until one render
    // step has ended (its buffer returned, or its borrow failed); false when there is no started
    // stream or no step ended within a few seconds.
    bool Tick();

    // The bytes of the frames rendered so far, in the stream format, up to the frame limit.
    std::vector<std::byte> GetRecordedBytes() const;
    std::uint32_t GetInitializeCount() const;
    std::optional<VirtualInitialization> GetLastInitialization() const;
    // From now on borrowing buffer space fails with this result (S_OK lets it succeed again).
    void SetBufferResult(Core::HRESULT result);

private:
    friend class VirtualAudioClient;

    // For the clients, with the lock held.
    void NoteInitialization(const VirtualInitialization& initialization);
    void NoteStarted(VirtualAudioClient* client, bool started);
    void Record(const std::byte* data, std::size_t byteCount, std::size_t blockAlign);
    void FinishStep();

    const VirtualEndpointSettings settings;
    // Guards everything below and the state of every client of this endpoint.
    mutable Core::CriticalSection lock;
    std::vector<VirtualAudioClient*> startedClients;
    std::vector<std::byte> recordedBytes;
    std::uint32_t initializeCount = 0;
    std::optional<VirtualInitialization> lastInitialization;
    Core::HRESULT bufferResult = Core::S_OK;
    std::uint64_t finishedSteps = 0;
    Core::Event stepFinished;
};

} // namespace Orbilex::Multimedia::Backends
