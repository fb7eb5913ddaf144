#pragma once

#include <optional>
#include <vector>

#include "DataModels/SampleImage.h"
#include "DataModels/VoiceEngine.h"

namespace Velmora::Core::Tools
{

// The voices that a key of a multisample sounds: the zone that the key falls in, and the same key of the
// multisample layered with it (NAME-L on the left, NAME-R on the right; any other plays on both sides).
class KeyAudition
{
public:
    // The unit of a zone's Pitch, which the records do not give: taken as the sample's, 1536 per octave.
    static constexpr double ZonePitchUnitsPerOctave = 1536.0;
    // The unit of a zone's Level, which the records do not give either: taken as 1 dB.
    static constexpr double ZoneLevelDecibelsPerUnit = 1.0;
    static constexpr int HighestVelocity = 127;

    // Voices for the key at the velocity (1 to 127); none for a multisample without a zone for the key.
    static std::vector<DataModels::VoiceEngine::Voice> Voices(const DataModels::SampleImage& image,
                                                              int multisampleId, int key, int velocity);
    // The zone of the multisample that the key falls in: the first whose top key reaches it.
    static const DataModels::SampleImage::Index* FindZone(const DataModels::SampleImage& image,
                                                          int multisampleId, int key);

private:
    static std::optional<DataModels::VoiceEngine::Voice> ZoneVoice(const DataModels::SampleImage& image,
                                                                   const DataModels::SampleImage::Index& zone,
                                                                   int key, float gain);
};

} // namespace Velmora::Core::Tools
