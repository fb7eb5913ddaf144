/*
 * Turns a sampler instrument's regions into key zones and the list of sounds to store for them.
 * The constructor picks the regions that sound at one velocity, gives keys an owner among them,
 * then walks the keys upward and closes a zone where a run of one owner ends. Closing a zone
 * converts tune and volume to zone units and stores its sound, or reuses an equal one. The steps
 * add to shared members such as warnings and sounds, so they run once and in this order.
 */
#include "Tools/InstrumentImportPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "Tools/KeyAudition.h"
#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{
namespace
{

using LoopMode = InstrumentDescription::LoopMode;

constexpr double CentsPerOctave = 1200.0;
constexpr int LowestPitch = -32768;
constexpr int HighestPitch = 32767;
constexpr int LowestLevel = -128;
constexpr int HighestLevel = 127;
constexpr int KeyCount = NoteName::HighestKey + 1;

stdext::tstring DescribeKeys(int low, int high)
{
    return L"keys " + NoteName::FormatWithNumber(low) + L" to " + NoteName::FormatWithNumber(high);
}

// The value in the zone's range; beyond it the nearest end, and a warning naming the region.
int Limit(double value, int low, int high, const stdext::tstring& what,
          const InstrumentDescription::Region& region, std::vector<stdext::tstring>& warnings)
{
    // The range test follows the rounding, so 127.4 against a top of 127 becomes 127 without a
    // warning.
    const auto rounded = std::lround(value);
    if (rounded < low || rounded > high)
    {
        warnings.push_back(region.origin + L": its " + what + L" lies beyond the zone's " +
                           std::to_wstring(low) + L" to " + std::to_wstring(high) +
                           L"; the zone takes the nearest");
    }
    return static_cast<int>(std::clamp<long>(rounded, low, high));
}

} // namespace

InstrumentImportPlan::InstrumentImportPlan(const InstrumentDescription& description, int velocity)
    : warnings(description.warnings)
{
    // The set drops repeated ranges and sorts by lowest, then highest velocity. It takes in
    // regions that the chosen velocity leaves out, so a caller can see which layers exist.
    std::set<std::pair<int, int>> layers;
    for (const auto& region : description.regions)
    {
        layers.insert({region.lowVelocity, region.highVelocity});
    }
    velocityLayers.assign(layers.begin(), layers.end());
    const std::vector<std::size_t> chosen = ChooseRegions(description, velocity);
    zones = MapKeys(description, chosen);
    // AddSound counts these while MapKeys runs, so the test has to come after it.
    if (releaseLoops > 0)
    {
        warnings.push_back(L"regions that loop only while the key is held: " + std::to_wstring(releaseLoops) +
                           L"; here they loop for as long as the note sounds, and the points after their "
                           L"loops are left out");
    }
}

std::vector<std::size_t> InstrumentImportPlan::ChooseRegions(const InstrumentDescription& description,
                                                             int velocity)
{
    std::vector<std::size_t> chosen;
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < description.regions.size(); ++i)
    {
        const auto& region = description.regions[i];
        if (region.lowVelocity <= velocity && velocity <= region.highVelocity)
        {
            // The indices keep the description's order, by which MapKeys lets the earlier region
            // win a key.
            chosen.push_back(i);
        }
        else
        {
            ++leftOut;
        }
    }
    if (leftOut > 0)
    {
        warnings.push_back(L"regions of other velocity layers left out: " + std::to_wstring(leftOut) +
                           L" (only those that play at velocity " + std::to_wstring(velocity) +
                           L" are taken)");
    }
    return chosen;
}

// Each key goes to the first chosen region that covers it; a run of keys of one region makes one zone, whose
// top key ends the run, so that the keys of a gap below it sound that zone.
std::vector<KeyMap::Zone> InstrumentImportPlan::MapKeys(const InstrumentDescription& description,
                                                        const std::vector<std::size_t>& chosen)
{
    std::array<std::optional<std::size_t>, KeyCount> owners{};
    for (const std::size_t i : chosen)
    {
        const auto& region = description.regions[i];
        std::optional<std::pair<int, int>> lost;
        bool isPlayed = false;
        // Limiting the range leaves nothing to walk for a region such as low -1, high -1; then
        // neither isPlayed nor lost is set, which the test below takes as covering no key.
        for (int key = std::max(region.lowKey, 0); key <= std::min(region.highKey, NoteName::HighestKey);
             ++key)
        {
            auto& owner = owners[static_cast<std::size_t>(key)];
            if (owner)
            {
                lost = lost ? std::pair(lost->first, key) : std::pair(key, key);
                continue;
            }
            owner = i;
            isPlayed = true;
        }
        if (!isPlayed && !lost)
        {
            warnings.push_back(region.origin + L" covers no key from 0 to 127; it is left out");
        }
        else if (lost)
        {
            warnings.push_back(region.origin + L" overlaps an earlier region at " +
                               DescribeKeys(lost->first, lost->second) +
                               L"; a zone plays one sound a key, so the earlier region keeps them");
        }
    }
    std::vector<KeyMap::Zone> mapped;
    std::optional<int> gapStart;
    for (int key = 0; key < KeyCount; ++key)
    {
        const auto& owner = owners[static_cast<std::size_t>(key)];
        if (!owner)
        {
            // Keeps the gap's first key. A gap above the last run has no zone above it and raises
            // no warning.
            gapStart = gapStart.value_or(key);
            continue;
        }
        keyRange = std::pair(keyRange ? keyRange->first : key, key);
        // The last key is tested first, so the entry beyond the array is not read. An unowned next
        // key also differs from the owner and ends the run.
        const bool endsRun = key + 1 == KeyCount || owners[static_cast<std::size_t>(key + 1)] != owner;
        if (!endsRun)
        {
            continue;
        }
        const bool gapBefore = gapStart.has_value();
        if (gapStart)
        {
            // The walk is at the run's top key here, while the gap ended just below its first.
            // With keys 0 to 35 unowned and a run from 36 to 47, this steps back from 47 to 36 and
            // the warning names 0 to 35.
            const int runStart = [&]
            {
                int first = key;
                while (first > 0 && owners[static_cast<std::size_t>(first - 1)] == owner)
                {
                    --first;
                }
                return first;
            }();
            warnings.push_back(DescribeKeys(*gapStart, runStart - 1) +
                               L", which no region plays, sound the zone "
                               L"above them, of " +
                               description.regions[*owner].origin);
            gapStart.reset();
        }
        // A region cut in two by an earlier one comes here once per run: with the first region on
        // 45 to 50 and the second on 40 to 60, the top keys are 44, 50 and 60, and the outer two
        // zones share one sound.
        const KeyMap::Zone zone = MakeZone(description.regions[*owner], key);
        // Neighbouring regions that differ only in what a zone cannot say make one zone.
        if (!mapped.empty() && mapped.back().fileIndex == zone.fileIndex &&
            mapped.back().originalKey == zone.originalKey && mapped.back().pitch == zone.pitch &&
            mapped.back().level == zone.level && !gapBefore)
        {
            // A zone holds only its top key, so raising it takes in the new run: tops 47 and 59
            // become one zone up to 59.
            mapped.back().topKey = key;
            continue;
        }
        mapped.push_back(zone);
    }
    return mapped;
}

KeyMap::Zone InstrumentImportPlan::MakeZone(const InstrumentDescription::Region& region, int topKey)
{
    const int pitch = Limit(region.tuneCents / CentsPerOctave * KeyAudition::ZonePitchUnitsPerOctave,
                            LowestPitch, HighestPitch, L"tune", region, warnings);
    const int level = Limit(region.volumeDecibels / KeyAudition::ZoneLevelDecibelsPerUnit, LowestLevel,
                            HighestLevel, L"volume", region, warnings);
    return {AddSound(region), region.rootKey, topKey, pitch, level};
}

std::size_t InstrumentImportPlan::AddSound(const InstrumentDescription::Region& region)
{
    const bool isLooped = region.loopMode != LoopMode::OneShot;
    // The instrument never plays past the loop's end, so a looped sound ends there.
    const Sound sound{region.recording, region.start, isLooped ? region.loopEnd : region.end,
                      isLooped ? std::optional(region.loopStart) : std::nullopt};
    // Recordings compare by pointer, so only regions that share one Recording object can share a
    // sound.
    const auto found = std::find(sounds.begin(), sounds.end(), sound);
    if (found != sounds.end())
    {
        return static_cast<std::size_t>(found - sounds.begin());
    }
    // Only a newly stored sound gets here. A loop that ends at the region's end leaves no points
    // out and is not counted.
    releaseLoops += region.loopMode == LoopMode::UntilRelease && region.loopEnd < region.end ? 1 : 0;
    isStereo = isStereo || region.recording->channelCount > 1;
    sounds.push_back(sound);
    return sounds.size() - 1;
}

std::uint64_t InstrumentImportPlan::GetByteCount(std::optional<double> samplingRate) const
{
    std::uint64_t total = 0;
    for (const Sound& sound : sounds)
    {
        const double ratio = samplingRate ? *samplingRate / sound.recording->samplingRate : 1.0;
        // Rounded up per sound before the channels are multiplied in: 1001 stereo frames taken
        // from 44100 to 22050 Hz give 500.5, so 501 frames and 1002 bytes.
        total += static_cast<std::uint64_t>(std::ceil(static_cast<double>(sound.GetFrameCount()) * ratio)) *
                 static_cast<std::uint64_t>(sound.recording->channelCount);
    }
    return total;
}

} // namespace Velmora::Core::Tools
