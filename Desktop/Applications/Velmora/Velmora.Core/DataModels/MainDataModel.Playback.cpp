/*
 * Connects the sample image to the player: it turns a sample's addresses into positions within the
 * decoded values, and the player's position back into an address. Both directions count from the
 * same first decoded address. The model also keeps the record of the sample it started, so that
 * after a change to the sample list it can find that record again and let the player follow it or
 * stop. Device selection, key voices and rendering are passed on to the player.
 */
#include <algorithm>
#include <cmath>

#include "DataModels/MainDataModel.h"
#include "DataModels/SamplePlayer.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/KeyAudition.h"

namespace Velmora::Core::DataModels
{
namespace
{

SamplePlayer::Fields FieldsOf(const SampleImage::Sample& sample)
{
    return {sample.GetPitch(), sample.GetLoopTune(), sample.GetReverse(), sample.GetOneShot()};
}

// Where the sample's sound starts, restarts and ends, counted from the first decoded address in unsigned
// 32-bit arithmetic.
SamplePlayer::Positions PositionsOf(const SampleImage::Sample& sample, std::uint32_t startAddress,
                                    std::uint32_t first)
{
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    // Written with min and max because std::clamp is undefined when the start lies above the end;
    // here such a record yields its end address.
    const auto clamp = [&](std::uint32_t address) { return std::min(std::max(address, start), end); };
    const bool reverse = sample.GetReverse();
    // With a first decoded address of 100, a sample from 100 to 199, its loop at 150 and a start
    // at 120, forward playback gets 20, 50 and 99. In reverse it gets 99, 99 and 50: it begins and
    // restarts at the end address, runs down to the loop address and ignores the requested start.
    return {(reverse ? end : clamp(startAddress)) - first,
            (reverse ? end : clamp(sample.GetLoopAddress())) - first,
            (reverse ? clamp(sample.GetLoopAddress()) : end) - first};
}

} // namespace

int MainDataModel::GetAudioOutputDeviceCount() const
{
    return player->GetDeviceCount();
}

const stdext::tstring& MainDataModel::GetAudioOutputDeviceName(int id) const
{
    return player->GetDeviceName(id);
}

int MainDataModel::GetSelectedAudioOutputDeviceId() const
{
    return player->GetSelectedDeviceId();
}

bool MainDataModel::SetSelectedAudioOutputDeviceId(int id)
{
    return player->SetSelectedDeviceId(id);
}

bool MainDataModel::IsSamplePlaybackEnabled() const
{
    return player->IsEnabled();
}

bool MainDataModel::SetSamplePlaybackEnabled(bool value)
{
    return player->SetEnabled(value);
}

void MainDataModel::PlaySample(int sampleId, std::uint32_t startAddress)
{
    // A repeated request for the sample that is already playing leaves it running instead of
    // starting it over.
    if (sampleId == player->GetPlayingSampleId())
    {
        return;
    }
    // The caller names the selected sample; an id outside the list names nothing to play.
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    if (sampleId < 0 || static_cast<std::size_t>(sampleId) >= samples.size())
    {
        return;
    }
    const SampleImage::Sample& sample = *samples[static_cast<std::size_t>(sampleId)];
    // Has to come before the positions are worked out, as they index the decoded values.
    MakePendingDecodedValues();
    player->Play(sampleId, PositionsOf(sample, startAddress, firstDecodedAddress), FieldsOf(sample));
    // The record is remembered besides its id, because an id is only an index and can come to mean
    // another sample when the list changes.
    playingSample = samples[static_cast<std::size_t>(sampleId)];
}

void MainDataModel::StopSample()
{
    player->Stop();
    playingSample.reset();
}

std::optional<MainDataModel::PlayingAddress> MainDataModel::GetPlayingAddress() const
{
    const std::optional<SamplePlayer::Playing> playing = player->GetPlaying();
    if (!playing)
    {
        return std::nullopt;
    }
    // Positions count from the first decoded address, as PlaySample set them.
    return PlayingAddress{playing->sampleId,
                          firstDecodedAddress + static_cast<std::uint32_t>(std::floor(playing->position))};
}

void MainDataModel::RefreshSamplePlayback()
{
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    // Looks for the same record, not an equal one, and its place in the list is the id passed on.
    // A record that is gone, or that the player does not follow, ends playback; the checks run in
    // this order so that the end iterator is not dereferenced.
    const auto found = std::find(samples.begin(), samples.end(), playingSample);
    if (playingSample == nullptr || found == samples.end() ||
        !player->Follow(static_cast<int>(found - samples.begin()), FieldsOf(**found),
                        PositionsOf(**found, (*found)->GetStartAddress(), firstDecodedAddress)))
    {
        StopSample();
    }
}

void MainDataModel::StopPlayingSampleUnless(int sampleId)
{
    if (player->GetPlayingSampleId() != sampleId)
    {
        StopSample();
    }
}

int MainDataModel::PlayKey(int multisampleId, int key, int velocity)
{
    // With no multisamples the upper bound is -1, so every id is out of range.
    _ThrowIfOutOfRange<std::int32_t>(multisampleId, 0,
                                     static_cast<int>(sampleImage.GetMultisamples().size()) - 1);
    std::vector<VoiceEngine::Voice> voices =
        Tools::KeyAudition::Voices(sampleImage, multisampleId, key, velocity);
    // Counted before the voices are moved into the player, after which the vector's size can no
    // longer be relied on.
    const auto count = static_cast<int>(voices.size());
    player->StartVoices(std::move(voices));
    return count;
}

void MainDataModel::ReleaseKey(int key)
{
    player->ReleaseVoices(key);
}

void MainDataModel::RenderSamplePlayback(float* frames, std::uint64_t frameCount, std::int32_t samplingRate)
{
    player->Render(frames, frameCount, samplingRate);
}

} // namespace Velmora::Core::DataModels
