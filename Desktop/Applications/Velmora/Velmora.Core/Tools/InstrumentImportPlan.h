#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentDescription.h"
#include "Tools/KeyMap.h"

namespace Velmora::Core::Tools
{

// How an instrument's regions become one multisample (NAME-L and NAME-R when a region is stereo): the
// regions that play at the chosen velocity, each key given to the first of them that covers it, one zone per
// run of keys, and each stretch of a recording that the zones play stored once. What the instrument cannot
// play as the sampler would (other velocity layers, overlaps, gaps, a release after a loop, tune or volume
// beyond a zone's range) is in the warnings, after those of the description.
class InstrumentImportPlan
{
public:
    // One sample to store: frames start to end of the recording; a looped one repeats loopStart to end.
    struct Sound
    {
        std::shared_ptr<const InstrumentDescription::Recording> recording;
        std::uint64_t start;
        std::uint64_t end;
        std::optional<std::uint64_t> loopStart;

        std::uint64_t GetFrameCount() const { return end - start + 1; }
        auto operator<=>(const Sound&) const = default;
    };

    InstrumentImportPlan(const InstrumentDescription& description, int velocity);

    const std::vector<Sound>& GetSounds() const { return sounds; }
    // The zones of the map play the sounds by their position (the map's file index).
    KeyMap GetKeyMap() const { return KeyMap(zones, isStereo); }
    const std::vector<KeyMap::Zone>& GetZones() const { return zones; }
    bool IsStereo() const { return isStereo; }
    const std::vector<stdext::tstring>& GetWarnings() const { return warnings; }
    // The keys that the chosen regions cover; none when no region plays at the velocity.
    std::optional<std::pair<int, int>> GetKeyRange() const { return keyRange; }
    // The velocity ranges of the description's regions, in order of their lowest velocity.
    const std::vector<std::pair<int, int>>& GetVelocityLayers() const { return velocityLayers; }
    // The bytes of sample memory that the sounds take, each side of a stereo sound one byte a frame, at their
    // own rates or resampled to the rate given.
    std::uint64_t GetByteCount(std::optional<double> samplingRate = std::nullopt) const;

private:
    std::vector<std::size_t> ChooseRegions(const InstrumentDescription& description, int velocity);
    std::vector<KeyMap::Zone> MapKeys(const InstrumentDescription& description,
                                      const std::vector<std::size_t>& chosen);
    std::size_t AddSound(const InstrumentDescription::Region& region);
    KeyMap::Zone MakeZone(const InstrumentDescription::Region& region, int topKey);

    std::vector<Sound> sounds;
    std::vector<KeyMap::Zone> zones;
    bool isStereo = false;
    std::vector<stdext::tstring> warnings;
    std::optional<std::pair<int, int>> keyRange;
    std::vector<std::pair<int, int>> velocityLayers;
    std::size_t releaseLoops = 0;
};

} // namespace Velmora::Core::Tools
