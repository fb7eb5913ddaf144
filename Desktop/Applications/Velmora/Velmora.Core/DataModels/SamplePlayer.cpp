#include "DataModels/SamplePlayer.h"

#include <algorithm>
#include <cmath>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/ComInitializer.h"
#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Core/Delegate.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Mathematics/Interpolator.h"
#include "Orbilex/Multimedia/AudioOutput.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Velmora::Core::DataModels
{
namespace
{

// LoopTune is in cents.
constexpr double CentsPerOctave = 1200.0;

} // namespace

using Orbilex::Audio::AudioSampleType;
using Orbilex::Core::CriticalSection;
using Device = Orbilex::Multimedia::AudioOutput::Device;

class SamplePlayer::Implementation
{
public:
    explicit Implementation(const Orbilex::Multimedia::AudioBackend& backend)
        : interpolator(values), comInitializer(std::make_shared<Orbilex::Core::ComInitializer>(false)),
          audioOutput(comInitializer, backend), selectedDevice(audioOutput.GetDefaultMultimediaDevice())
    {
    }

    void EnableDevice();
    void DisableDevice();
    void OnDataRequired(Device* sender, const Orbilex::Multimedia::AudioOutput::DataRequiredEventArgs& e);
    void Render(float* frames, std::uint64_t frameCount, std::int32_t samplingRate);
    void RenderForward(float* frames, std::uint64_t frameCount, double step, double loopStep);
    void RenderReverse(float* frames, std::uint64_t frameCount, double decrement);
    void EndOrRestart();

    // What the render thread reads and writes; guarded by lock.
    struct State
    {
        int playingSampleId = -1;
        double position = 0.0;
        Positions positions;
        Fields fields;
    };

    // Destroyed in the opposite order: the audio output, whose destruction joins the render threads,
    // goes before the state and the values that the render thread reads.
    std::vector<float> values;
    Orbilex::Mathematics::Interpolator<float> interpolator;
    CriticalSection lock;
    State state;
    VoiceEngine voices;
    std::shared_ptr<Orbilex::Core::ComInitializer> comInitializer;
    Orbilex::Multimedia::AudioOutput audioOutput;
    std::shared_ptr<Device> selectedDevice;
    void* subscriptionToken = nullptr;
};

// The lock is never held here: the render thread holds the device's and the event's locks while it
// waits for the lock, so holding it while calling into the device would deadlock.
void SamplePlayer::Implementation::EnableDevice()
{
    selectedDevice->SetShared(true);
    // The handler writes two 32-bit floats per frame, which is all a float stereo device expects.
    if (selectedDevice->GetSampleType() != AudioSampleType::StereoFloat)
    {
        _ThrowIfFailed(Orbilex::Multimedia::AUDCLNT_E_UNSUPPORTED_FORMAT);
    }
    // A failing start withdraws the subscription it made, so a later enabling subscribes only once.
    subscriptionToken =
        selectedDevice->StartWithHandler(Device::DataRequiredHandler(this, &Implementation::OnDataRequired));
}

void SamplePlayer::Implementation::DisableDevice()
{
    selectedDevice->Stop();
    selectedDevice->DataRequired -= subscriptionToken;
    subscriptionToken = nullptr;
}

void SamplePlayer::Implementation::OnDataRequired(
    Device* sender, const Orbilex::Multimedia::AudioOutput::DataRequiredEventArgs& e)
{
    Render(static_cast<float*>(e.buffer), e.frameCount, sender->GetSamplingRate());
}

void SamplePlayer::Implementation::Render(float* frames, std::uint64_t frameCount, std::int32_t samplingRate)
{
    const CriticalSection::AutoLock held(lock);
    if (state.playingSampleId < 0)
    {
        std::fill_n(frames, 2 * frameCount, 0.0f);
        voices.Mix(frames, frameCount, samplingRate);
        return;
    }
    const double step = SampleImage::ConvertPitchToSamplingRate(state.fields.pitch) / samplingRate;
    const double loopFactor = std::pow(2.0, state.fields.loopTune / CentsPerOctave);
    if (state.fields.reverse)
    {
        RenderReverse(frames, frameCount, loopFactor * step);
    }
    else
    {
        RenderForward(frames, frameCount, step, loopFactor * step);
    }
    voices.Mix(frames, frameCount, samplingRate);
}

void SamplePlayer::Implementation::RenderForward(float* frames, std::uint64_t frameCount, double step,
                                                 double loopStep)
{
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
    {
        const float value = interpolator(state.position);
        frames[2 * frame] = value;
        frames[2 * frame + 1] = value;
        state.position += state.position >= state.positions.restart ? loopStep : step;
        if (state.position > state.positions.end)
        {
            EndOrRestart();
        }
    }
}

void SamplePlayer::Implementation::RenderReverse(float* frames, std::uint64_t frameCount, double decrement)
{
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
    {
        const float value = interpolator(state.position);
        frames[2 * frame] = value;
        frames[2 * frame + 1] = value;
        state.position -= decrement;
        if (state.position < state.positions.end)
        {
            EndOrRestart();
        }
    }
}

// A one-shot sample falls silent from the next buffer on; a looping one jumps to its restart
// position exactly, dropping the part of the step beyond the end.
void SamplePlayer::Implementation::EndOrRestart()
{
    if (state.fields.oneShot)
    {
        state.playingSampleId = -1;
    }
    else
    {
        state.position = state.positions.restart;
    }
}

SamplePlayer::SamplePlayer(const Orbilex::Multimedia::AudioBackend& backend)
    : implementation(std::make_unique<Implementation>(backend))
{
}

SamplePlayer::~SamplePlayer() = default;

int SamplePlayer::GetDeviceCount() const
{
    return static_cast<int>(implementation->audioOutput.GetDevices().size());
}

const stdext::tstring& SamplePlayer::GetDeviceName(int id) const
{
    _ThrowIfOutOfRange<std::int32_t>(id, 0, GetDeviceCount() - 1);
    return implementation->audioOutput.GetDevices()[static_cast<std::size_t>(id)]->GetName();
}

int SamplePlayer::GetSelectedDeviceId() const
{
    const auto& devices = implementation->audioOutput.GetDevices();
    const std::shared_ptr<Device>& selected = implementation->selectedDevice;
    const auto found = std::find(devices.begin(), devices.end(), selected);
    return selected == nullptr || found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
}

bool SamplePlayer::SetSelectedDeviceId(int id)
{
    _ThrowIfTrue(IsEnabled());
    _ThrowIfOutOfRange<std::int32_t>(id, 0, GetDeviceCount() - 1);
    const std::shared_ptr<Device>& device =
        implementation->audioOutput.GetDevices()[static_cast<std::size_t>(id)];
    if (device == implementation->selectedDevice)
    {
        return false;
    }
    implementation->selectedDevice = device;
    return true;
}

bool SamplePlayer::IsEnabled() const
{
    return implementation->selectedDevice != nullptr && implementation->selectedDevice->IsActive();
}

bool SamplePlayer::SetEnabled(bool value)
{
    if (IsEnabled() == value || implementation->selectedDevice == nullptr)
    {
        return false;
    }
    if (value)
    {
        implementation->EnableDevice();
    }
    else
    {
        implementation->DisableDevice();
    }
    return true;
}

const std::vector<float>& SamplePlayer::GetValues() const
{
    return implementation->values;
}

// The values are made outside the lock and only swapped in under it, so the render thread waits for a
// swap, never for a decoding.
void SamplePlayer::SwapValues(std::vector<float>& values)
{
    const CriticalSection::AutoLock held(implementation->lock);
    implementation->values.swap(values);
}

int SamplePlayer::GetPlayingSampleId() const
{
    const CriticalSection::AutoLock held(implementation->lock);
    return implementation->state.playingSampleId;
}

std::optional<SamplePlayer::Playing> SamplePlayer::GetPlaying() const
{
    const CriticalSection::AutoLock held(implementation->lock);
    const Implementation::State& state = implementation->state;
    if (state.playingSampleId < 0)
    {
        return std::nullopt;
    }
    return Playing{state.playingSampleId, state.position};
}

void SamplePlayer::Play(int sampleId, const Positions& positions, const Fields& fields)
{
    const CriticalSection::AutoLock held(implementation->lock);
    implementation->state = {sampleId, static_cast<double>(positions.start), positions, fields};
}

// Checked and changed under one hold of the lock: a one-shot sound that ends meanwhile stays ended.
bool SamplePlayer::Follow(int sampleId, const Fields& fields, const Positions& positions)
{
    const CriticalSection::AutoLock held(implementation->lock);
    Implementation::State& state = implementation->state;
    if (state.playingSampleId < 0)
    {
        return false;
    }
    state.playingSampleId = sampleId;
    state.fields = fields;
    state.positions = positions;
    return true;
}

void SamplePlayer::Stop()
{
    const CriticalSection::AutoLock held(implementation->lock);
    implementation->state.playingSampleId = -1;
}

void SamplePlayer::StartVoices(std::vector<VoiceEngine::Voice> voices)
{
    const CriticalSection::AutoLock held(implementation->lock);
    for (VoiceEngine::Voice& voice : voices)
    {
        implementation->voices.Start(std::move(voice));
    }
}

void SamplePlayer::ReleaseVoices(int key)
{
    const CriticalSection::AutoLock held(implementation->lock);
    implementation->voices.Release(key);
}

void SamplePlayer::Render(float* frames, std::uint64_t frameCount, std::int32_t samplingRate)
{
    implementation->Render(frames, frameCount, samplingRate);
}

} // namespace Velmora::Core::DataModels
