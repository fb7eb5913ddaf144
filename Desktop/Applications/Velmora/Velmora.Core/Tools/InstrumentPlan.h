#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/StereoPair.h"

namespace Velmora::Core::Tools
{

// The regions that a software sampler needs to play a multisample as the instrument does: one per zone
// that a key reaches, with the key range that the zone plays (from the key after the zones before it to its
// top key), its original key, its tune and level; a NAME-L/NAME-R pair gives one stereo region where both
// sides have the same zone and samples that make one stereo file, and a panned region per side elsewhere.
class InstrumentPlan
{
public:
    // What one exported file holds: a sample, or the left and right sides of a stereo sound.
    struct Sound
    {
        int sampleId = -1;
        std::optional<int> rightSampleId;

        bool operator==(const Sound&) const = default;
    };

    struct Region
    {
        std::size_t sound = 0;
        // Both: in the middle, or both sides of a stereo sound; Left or Right: on that side alone.
        StereoPair::Side side = StereoPair::Side::Both;
        int lowKey = 0;
        int highKey = 0;
        int rootKey = 60;
        // Off for a zone of constant pitch: every key plays at the root key's pitch.
        bool tracksKeys = true;
        // The zone's own tune and level; a sound's tune (ExportedSample) comes on top.
        double tuneCents = 0.0;
        double levelDecibels = 0.0;
    };

    // A tune as whole semitones and the cents left, at most 50 either way; half a semitone stays in cents.
    struct SplitTune
    {
        long semitones = 0;
        long cents = 0;
    };
    static SplitTune Split(double cents);

    // Whether two samples can be the left and right sides of one stereo file.
    using SidesMatch = std::function<bool(int leftSampleId, int rightSampleId)>;

    // The multisample and, when it is one side of a pair, the other side too.
    InstrumentPlan(const DataModels::SampleImage& image, int multisampleId, const SidesMatch& sidesMatch);
    // The instrument's name: the multisample's, without the side's suffix when its other side is there.
    static stdext::tstring NameOf(const DataModels::SampleImage& image, int multisampleId);

    // The multisample's name without the side's suffix.
    const stdext::tstring& GetName() const { return name; }
    const std::vector<Sound>& GetSounds() const { return sounds; }
    const std::vector<Region>& GetRegions() const { return regions; }
    // The zones that no sampler region plays, and why.
    const std::vector<stdext::tstring>& GetWarnings() const { return warnings; }

private:
    struct Zone
    {
        Region region;
        int sampleId;
    };

    std::vector<Zone> ZonesOf(const DataModels::SampleImage& image, int multisampleId);
    std::size_t SoundFor(const Sound& sound);
    // The zones of both sides: pairs that match as one stereo region, the rest on their own side.
    void Pair(std::vector<Zone> left, std::vector<Zone> right, const SidesMatch& sidesMatch);

    stdext::tstring name;
    std::vector<Sound> sounds;
    std::vector<Region> regions;
    std::vector<stdext::tstring> warnings;
};

} // namespace Velmora::Core::Tools
