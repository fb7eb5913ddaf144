#include <algorithm>
#include <cmath>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/Delegate.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::wstring_view ThisFile = L"MainDataModel.Playback.cpp";

// LoopTune is in cents.
constexpr double CentsPerOctave = 1200.0;

} // namespace

using Orbilex::Audio::AudioSampleType;
using Orbilex::Core::CriticalSection;

int MainDataModel::GetAudioOutputDeviceCount() const
{
    return static_cast<int>(audioOutput.GetDevices().size());
}

const stdext::tstring& MainDataModel::GetAudioOutputDeviceName(int id) const
{
    _ThrowIfOutOfRange<std::int32_t>(id, 0, GetAudioOutputDeviceCount() - 1, ThisFile, __LINE__);
    return audioOutput.GetDevices()[static_cast<std::size_t>(id)]->GetName();
}

int MainDataModel::GetSelectedAudioOutputDeviceId() const
{
    const auto& devices = audioOutput.GetDevices();
    const auto found = std::find(devices.begin(), devices.end(), selectedDevice);
    return selectedDevice == nullptr || found == devices.end() ? -1
                                                               : static_cast<int>(found - devices.begin());
}

bool MainDataModel::SetSelectedAudioOutputDeviceId(int id)
{
    _ThrowIfTrue(IsSamplePlaybackEnabled(), ThisFile, __LINE__);
    _ThrowIfOutOfRange<std::int32_t>(id, 0, GetAudioOutputDeviceCount() - 1, ThisFile, __LINE__);
    const std::shared_ptr<Device>& device = audioOutput.GetDevices()[static_cast<std::size_t>(id)];
    if (device == selectedDevice)
    {
        return false;
    }
    selectedDevice = device;
    return true;
}

bool MainDataModel::IsSamplePlaybackEnabled() const
{
    return selectedDevice != nullptr && selectedDevice->IsActive();
}

bool MainDataModel::SetSamplePlaybackEnabled(bool value)
{
    if (IsSamplePlaybackEnabled() == value || selectedDevice == nullptr)
    {
        return false;
    }
    if (value)
    {
        EnableSamplePlayback();
    }
    else
    {
        DisableSamplePlayback();
    }
    return true;
}

// The playback lock is never held here: the render thread holds the device's and the event's locks
// while it waits for the playback lock, so holding it while calling into the device would deadlock.
void MainDataModel::EnableSamplePlayback()
{
    selectedDevice->SetShared(true);
    // The handler writes two 32-bit floats per frame, which is all a float stereo device expects.
    if (selectedDevice->GetSampleType() != AudioSampleType::StereoFloat)
    {
        _ThrowIfFailed(Orbilex::Multimedia::AUDCLNT_E_UNSUPPORTED_FORMAT, ThisFile, __LINE__);
    }
    // A failing start withdraws the subscription it made, so a later enabling subscribes only once.
    subscriptionToken = selectedDevice->StartWithHandler(
        Device::DataRequiredHandler(this, &MainDataModel::AudioOutputDeviceOnDataRequired));
}

void MainDataModel::DisableSamplePlayback()
{
    selectedDevice->Stop();
    selectedDevice->DataRequired -= subscriptionToken;
    subscriptionToken = nullptr;
}

void MainDataModel::PlaySample(int sampleId, std::uint32_t startAddress)
{
    {
        const CriticalSection::AutoLock lock(playbackLock);
        if (sampleId == playback.playingSampleId)
        {
            return;
        }
    }
    // The caller names the selected sample; an id outside the list names nothing to play.
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    if (sampleId < 0 || static_cast<std::size_t>(sampleId) >= samples.size())
    {
        return;
    }
    const SampleImage::Sample& sample = *samples[static_cast<std::size_t>(sampleId)];
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    const auto clamp = [&](std::uint32_t address) { return std::min(std::max(address, start), end); };
    // Positions count from the first decoded address in unsigned 32-bit arithmetic.
    const std::uint32_t first = firstDecodedAddress;
    const bool reverse = sample.GetReverse();
    const std::uint32_t position = (reverse ? end : clamp(startAddress)) - first;
    const std::uint32_t restartPosition = (reverse ? end : clamp(sample.GetLoopAddress())) - first;
    const std::uint32_t endPosition = (reverse ? clamp(sample.GetLoopAddress()) : end) - first;

    const CriticalSection::AutoLock lock(playbackLock);
    playback.playbackPosition = position;
    playback.restartPosition = restartPosition;
    playback.endPosition = endPosition;
    CopyPlayingSampleFields(sample);
    playback.playingSampleId = sampleId;
    playingSample = samples[static_cast<std::size_t>(sampleId)];
}

void MainDataModel::StopSample()
{
    const CriticalSection::AutoLock lock(playbackLock);
    playback.playingSampleId = -1;
    playingSample.reset();
}

void MainDataModel::RefreshSamplePlayback()
{
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    const auto found = std::find(samples.begin(), samples.end(), playingSample);
    const CriticalSection::AutoLock lock(playbackLock);
    if (playingSample == nullptr || found == samples.end() || playback.playingSampleId < 0)
    {
        playback.playingSampleId = -1;
        playingSample.reset();
        return;
    }
    CopyPlayingSampleFields(**found);
    playback.playingSampleId = static_cast<int>(found - samples.begin());
}

void MainDataModel::StopPlayingSampleUnless(int sampleId)
{
    const CriticalSection::AutoLock lock(playbackLock);
    if (playback.playingSampleId != sampleId)
    {
        playback.playingSampleId = -1;
        playingSample.reset();
    }
}

void MainDataModel::CopyPlayingSampleFields(const SampleImage::Sample& sample)
{
    playback.pitch = sample.GetPitch();
    playback.loopTune = sample.GetLoopTune();
    playback.reverse = sample.GetReverse();
    playback.oneShot = sample.GetOneShot();
}

void MainDataModel::AudioOutputDeviceOnDataRequired(Device* sender, const DataRequiredEventArgs& e)
{
    auto* const frames = static_cast<float*>(e.buffer);
    const CriticalSection::AutoLock lock(playbackLock);
    if (playback.playingSampleId < 0)
    {
        std::fill_n(frames, 2 * e.frameCount, 0.0f);
        return;
    }
    const double step = SampleImage::ConvertPitchToSamplingRate(playback.pitch) / sender->GetSamplingRate();
    const double loopFactor = std::pow(2.0, playback.loopTune / CentsPerOctave);
    if (playback.reverse)
    {
        RenderReverse(frames, e.frameCount, loopFactor * step);
    }
    else
    {
        RenderForward(frames, e.frameCount, step, loopFactor * step);
    }
}

void MainDataModel::RenderForward(float* frames, std::uint64_t frameCount, double step, double loopStep)
{
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
    {
        const float value = interpolator(playback.playbackPosition);
        frames[2 * frame] = value;
        frames[2 * frame + 1] = value;
        playback.playbackPosition += playback.playbackPosition >= playback.restartPosition ? loopStep : step;
        if (playback.playbackPosition > playback.endPosition)
        {
            EndOrRestart();
        }
    }
}

void MainDataModel::RenderReverse(float* frames, std::uint64_t frameCount, double decrement)
{
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
    {
        const float value = interpolator(playback.playbackPosition);
        frames[2 * frame] = value;
        frames[2 * frame + 1] = value;
        playback.playbackPosition -= decrement;
        if (playback.playbackPosition < playback.endPosition)
        {
            EndOrRestart();
        }
    }
}

// A one-shot sample falls silent from the next buffer on; a looping one jumps to its restart
// position exactly, dropping the part of the step beyond the end.
void MainDataModel::EndOrRestart()
{
    if (playback.oneShot)
    {
        playback.playingSampleId = -1;
    }
    else
    {
        playback.playbackPosition = playback.restartPosition;
    }
}

} // namespace Velmora::Core::DataModels
