/*
 * Works out what to play when a key of a multisample is struck. The multisample and its stereo
 * partner, if it has one, are treated as layers: each looks up the zone for the key, and that
 * zone's sample is decoded and given playback rates, a restart point and a level. A zone voice
 * starts out equally loud on both sides, and the layer's side then silences one of them. A layer
 * without a zone or without playable data is skipped, so the other can still sound alone.
 */
#include "Tools/KeyAudition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Tools/MultisampleZones.h"
#include "Tools/StereoPair.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using DataModels::VoiceEngine;

constexpr double SemitonesPerOctave = 12.0;
// LoopTune is in cents.
constexpr double CentsPerOctave = 1200.0;
using Side = StereoPair::Side;

// A sample's values from start to end; for a reversed sample, which plays from its end down to its loop
// address, the values from the loop address to the end, turned round so that it too plays forwards.
std::vector<float> DecodeForPlaying(const SampleImage& image, const SampleImage::Sample& sample)
{
    std::uint32_t start = std::min(sample.GetStartAddress(), SampleImage::AddressLimit);
    const std::uint32_t end = std::min(sample.GetEndAddress(), SampleImage::AddressLimit);
    if (start > end)
    {
        return {};
    }
    if (sample.GetReverse())
    {
        // The early return above guarantees start <= end, which std::clamp requires.
        start = std::clamp(sample.GetLoopAddress(), start, end);
    }
    // Both addresses are inclusive: 100 to 199 gives 100 values. Reversed with the loop address at
    // 150, only 150 to 199 are decoded, and value 0 is the one from address 199.
    std::vector<float> values(end - start + 1);
    const auto data = image.GetSampleData().cbegin();
    image.DecodeSampleData(static_cast<std::int16_t>(sample.GetFilterCoefficient1()),
                           static_cast<std::int16_t>(sample.GetFilterCoefficient2()), data + start,
                           data + end + 1, values.begin());
    if (sample.GetReverse())
    {
        std::reverse(values.begin(), values.end());
    }
    return values;
}

} // namespace

std::vector<VoiceEngine::Voice> KeyAudition::Voices(const SampleImage& image, int multisampleId, int key,
                                                    int velocity)
{
    // Velocity scales amplitude linearly: 64 gives about 0.504. Values outside 0 to 127 are
    // clamped, so the gain stays within 0 to 1.
    const float gain = static_cast<float>(std::clamp(velocity, 0, HighestVelocity)) / HighestVelocity;
    std::vector<int> layers{multisampleId};
    if (const std::optional<int> partner = StereoPair::FindMultisamplePartner(image, multisampleId))
    {
        layers.push_back(*partner);
    }
    std::vector<VoiceEngine::Voice> voices;
    for (const int layer : layers)
    {
        const SampleImage::Index* const zone = FindZone(image, layer, key);
        std::optional<VoiceEngine::Voice> voice = zone ? ZoneVoice(image, *zone, key, gain) : std::nullopt;
        if (!voice)
        {
            continue;
        }
        const Side side =
            StereoPair::SideOf(image.GetMultisamples().at(static_cast<std::size_t>(layer))->GetName());
        // Multiplying keeps the zone's level on the side that stays: a left layer at 0.5 ends as
        // 0.5 and 0. A layer with neither side keeps both gains.
        voice->leftGain *= side == Side::Right ? 0.0f : 1.0f;
        voice->rightGain *= side == Side::Left ? 0.0f : 1.0f;
        voices.push_back(std::move(*voice));
    }
    return voices;
}

const SampleImage::Index* KeyAudition::FindZone(const SampleImage& image, int multisampleId, int key)
{
    const MultisampleZones zones(image, *image.GetMultisamples().at(static_cast<std::size_t>(multisampleId)));
    // With top keys 47, 59 and 127, key 48 falls in the second zone. The search follows the stored
    // order without sorting, and a key above every top key finds nothing.
    const auto found = std::find_if(zones.GetZones().begin(), zones.GetZones().end(),
                                    [key](const auto& zone) { return zone->GetTopKey() >= key; });
    return found == zones.GetZones().end() ? nullptr : found->get();
}

std::optional<VoiceEngine::Voice> KeyAudition::ZoneVoice(const SampleImage& image,
                                                         const SampleImage::Index& zone, int key, float gain)
{
    const auto& samples = image.GetSamples();
    // An id of -1 or one past the sample list gives no voice rather than an error.
    if (zone.GetSampleId() < 0 || static_cast<std::size_t>(zone.GetSampleId()) >= samples.size())
    {
        return std::nullopt;
    }
    const SampleImage::Sample& sample = *samples[static_cast<std::size_t>(zone.GetSampleId())];
    auto values = std::make_shared<const std::vector<float>>(DecodeForPlaying(image, sample));
    if (values->empty())
    {
        return std::nullopt;
    }
    // Twelve keys above the original key double the rate. A constant-pitch zone ignores the key,
    // but its own pitch offset below still applies.
    const double keyOctaves =
        zone.GetConstantPitch() ? 0.0 : (key - zone.GetOriginalKey()) / SemitonesPerOctave;
    const double rate = SampleImage::ConvertPitchToSamplingRate(sample.GetPitch()) *
                        std::pow(2.0, keyOctaves + zone.GetPitch() / ZonePitchUnitsPerOctave);
    const std::uint32_t start = sample.GetStartAddress();
    // The restart point is an index into the decoded values: start 100 and loop address 150 give
    // 50 when playing forwards.
    const std::uint32_t loop = std::clamp(sample.GetLoopAddress(), start, sample.GetEndAddress());
    // Reversed, the values run from the end down to the loop address, and restart at the end.
    const std::uint32_t restart = sample.GetReverse() ? 0 : loop - start;
    // Dividing by 20 converts decibels to amplitude: a level of -6 multiplies the gain by about
    // 0.501.
    const auto level =
        static_cast<float>(gain * std::pow(10.0, zone.GetLevel() * ZoneLevelDecibelsPerUnit / 20.0));
    // The second rate is the first shifted by the loop tune, where 100 cents raise it by a factor
    // of about 1.0595.
    VoiceEngine::Voice voice{
        key,     std::move(values),   rate,  rate * std::pow(2.0, sample.GetLoopTune() / CentsPerOctave),
        restart, sample.GetOneShot(), level, level};
    return voice;
}

} // namespace Velmora::Core::Tools
