#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ComInitializer.h"
#include "Orbilex/Core/ComPointer.h"
#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Core/DelegateEvent.h"
#include "Orbilex/Core/Event.h"
#include "Orbilex/Core/Thread.h"
#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/AudioOutput.h"
#include "Orbilex/Multimedia/IAudioClient.h"
#include "Orbilex/Multimedia/IAudioRenderClient.h"
#include "Orbilex/Multimedia/IMMDevice.h"
#include "Orbilex/Multimedia/WaveFormatExtensible.h"

namespace Orbilex::Multimedia
{

// One render endpoint, played event-driven in exclusive mode (48000 Hz, 16-bit stereo, at first)
// or in shared mode (the engine's mix format). Whenever the endpoint has room, its render thread
// raises DataRequired with the frames to write.
//
// Threads: the owner's thread calls every public operation and destroys the device; the render
// thread only renders. Handlers run on the render thread with the device's lock and the event's
// lock held (lock order: device, event, delegate), so they may call only GetName, GetSamplingRate,
// GetSampleType and IsActive of the sender, must not take a lock that the owner holds while calling
// into the device, and must finish within one period. A backend's own lock comes after all of
// these, and a backend never calls back into the device while it holds it.
class AudioOutput::Device
{
public:
    // The render thread: it sleeps on the wake event that the backend signals and renders one step
    // per wake while the device is active. An error of a step is kept (GetLastRenderError) and the
    // thread goes on, so that the next wake renders again.
    class Caller : public Core::Thread
    {
    public:
        explicit Caller(Device* device);
        ~Caller() override;

        // Sets the stop-requested flag and wakes the thread.
        void RequestStop() override;
        Core::Event& GetWakeEvent() { return wakeEvent; }

    protected:
        void Run() override;

    private:
        void RenderKeepingErrors();

        Device* const device;
        Core::Event wakeEvent;
    };

    using DataRequiredEvent = Core::DelegateEvent<Device*, const DataRequiredEventArgs&>;
    using DataRequiredHandler = DataRequiredEvent::Handler;

    DataRequiredEvent DataRequired;

    Device(const std::shared_ptr<Core::ComInitializer>& comInitializer,
           const Core::ComPointer<IMMDevice>& endpoint);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    const Core::tstring& GetId() const { return id; }
    // The endpoint's friendly name, or its id where the endpoint gives no name.
    const Core::tstring& GetName() const { return name; }
    std::int32_t GetSamplingRate() const;
    Audio::AudioSampleType GetSampleType() const;
    // Frames per render step while exclusive, frames of the whole queue while shared.
    std::uint64_t GetBufferFrames() const;
    bool IsShared() const;
    bool IsActive() const { return active; }

    void SetShared(bool shared);
    void Start();
    void Stop();
    // Subscribes the handler and starts the device; when starting fails, the subscription is
    // withdrawn before the error passes on, so that no handler stays subscribed twice after a
    // retry. Returns the subscription token.
    void* StartWithHandler(const DataRequiredHandler& handler);

    // The last error that left a render step (or joining the render thread's apartment), if any.
    std::optional<Core::ComException> GetLastRenderError() const;

private:
    void OpenClient();
    void CloseClient();
    void InitializeStream();
    void Render();
    void ReturnBuffer(std::uint32_t frameCount);
    WaveFormatExtensible ToWaveFormat() const;
    void FromWaveFormat(const WaveFormatExtensible& format);
    void AdoptMixFormat();
    void KeepRenderError(const Core::ComException& error);

    std::shared_ptr<Core::ComInitializer> comInitializer;
    Core::ComPointer<IMMDevice> endpoint;
    Core::tstring id;
    Core::tstring name;
    Core::ComPointer<IAudioClient> audioClient;
    std::int64_t defaultPeriod = 0;
    std::int64_t minimumPeriod = 0;
    Core::ComPointer<IAudioRenderClient> renderClient;
    // Guards the clients and the stream parameters between the owner's and the render thread.
    mutable Core::CriticalSection lock;
    bool shared = false;
    std::int32_t samplingRate = 48000;
    Audio::AudioSampleType sampleType = Audio::AudioSampleType::Stereo16Bit;
    std::uint64_t bufferFrames = 512;
    // Written by the owner's thread and read by the render thread outside the lock.
    std::atomic<bool> active = false;
    std::optional<Core::ComException> lastRenderError;
    Caller caller;
};

} // namespace Orbilex::Multimedia
