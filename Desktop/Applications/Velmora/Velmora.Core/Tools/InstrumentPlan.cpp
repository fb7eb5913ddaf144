/*
 * Works out which key ranges play which samples of a multisample and joins the two sides of a
 * stereo pair. ZonesOf turns a side's zones into regions with explicit low and high keys, noting
 * those that play nothing; Pair then matches the sides and gives each region the index of its
 * sound through SoundFor. Regions refer to sounds by that index, so sounds is only appended to.
 * Whether two samples fit together is left to the caller's callback.
 */
#include "Tools/InstrumentPlan.h"

#include <algorithm>
#include <cmath>

#include "Tools/KeyAudition.h"
#include "Tools/MultisampleZones.h"
#include "Tools/NoteName.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using Side = StereoPair::Side;

constexpr double CentsPerOctave = 1200.0;
constexpr double CentsPerSemitone = 100.0;

// Leaves out side, which differs between the two, and sound, which is not set yet. The doubles can
// be compared exactly because ZonesOf computes them the same way for both sides.
bool IsSameZone(const InstrumentPlan::Region& a, const InstrumentPlan::Region& b)
{
    return a.lowKey == b.lowKey && a.highKey == b.highKey && a.rootKey == b.rootKey &&
           a.tracksKeys == b.tracksKeys && a.tuneCents == b.tuneCents && a.levelDecibels == b.levelDecibels;
}

stdext::tstring ZoneText(const stdext::tstring& multisampleName, std::size_t zone)
{
    return L"zone " + std::to_wstring(zone) + L" of " + multisampleName;
}

} // namespace

stdext::tstring InstrumentPlan::NameOf(const SampleImage& image, int multisampleId)
{
    // at() throws for an id out of range, a negative one included; the constructor calls this
    // first, so its later unchecked indexing is reached only with a valid id.
    stdext::tstring name =
        ViewModels::TrimName(image.GetMultisamples().at(static_cast<std::size_t>(multisampleId))->GetName());
    if (StereoPair::FindMultisamplePartner(image, multisampleId))
    {
        name.resize(name.size() - StereoPair::LeftSuffix.size());
    }
    return name;
}

InstrumentPlan::InstrumentPlan(const SampleImage& image, int multisampleId, const SidesMatch& sidesMatch)
    : name(NameOf(image, multisampleId))
{
    const auto& multisamples = image.GetMultisamples();
    const std::optional<int> partner = StereoPair::FindMultisamplePartner(image, multisampleId);
    if (!partner)
    {
        Pair(ZonesOf(image, multisampleId), {}, sidesMatch);
        return;
    }
    const bool isLeft =
        StereoPair::SideOf(multisamples[static_cast<std::size_t>(multisampleId)]->GetName()) == Side::Left;
    const int left = isLeft ? multisampleId : *partner;
    const int right = isLeft ? *partner : multisampleId;
    // Left goes first whichever side was asked for, so a stereo sound's sampleId is the left one.
    Pair(ZonesOf(image, left), ZonesOf(image, right), sidesMatch);
}

// As the audition finds them: a key plays the first zone whose top key reaches it.
std::vector<InstrumentPlan::Zone> InstrumentPlan::ZonesOf(const SampleImage& image, int multisampleId)
{
    const SampleImage::Multisample& multisample =
        *image.GetMultisamples()[static_cast<std::size_t>(multisampleId)];
    const stdext::tstring multisampleName = ViewModels::TrimName(multisample.GetName());
    const Side side = StereoPair::SideOf(multisampleName);
    const MultisampleZones zones(image, multisample);
    std::vector<Zone> found;
    // Top keys 47, 40 and 72 give a first zone from LowestKey to 47, a second that plays nothing
    // and a third from 48 to 72.
    int reached = NoteName::LowestKey - 1;
    for (std::size_t number = 0; number < zones.GetZones().size(); ++number)
    {
        const SampleImage::Index& zone = *zones.GetZones()[number];
        if (zone.GetTopKey() <= reached)
        {
            warnings.push_back(ZoneText(multisampleName, number) +
                               L" plays no key: the zones before it reach " +
                               NoteName::FormatWithNumber(reached));
            continue;
        }
        const int lowKey = reached + 1;
        // Moves on even for a zone without a sample, so its keys stay silent instead of going to
        // the next zone.
        reached = zone.GetTopKey();
        if (zone.GetSampleId() < 0 ||
            static_cast<std::size_t>(zone.GetSampleId()) >= image.GetSamples().size())
        {
            warnings.push_back(ZoneText(multisampleName, number) +
                               L" plays no sample, so its keys stay silent");
            continue;
        }
        Region region;
        region.side = side;
        region.lowKey = lowKey;
        region.highKey = zone.GetTopKey();
        region.rootKey = zone.GetOriginalKey();
        region.tracksKeys = !zone.GetConstantPitch();
        region.tuneCents = zone.GetPitch() / KeyAudition::ZonePitchUnitsPerOctave * CentsPerOctave;
        region.levelDecibels = zone.GetLevel() * KeyAudition::ZoneLevelDecibelsPerUnit;
        found.push_back({region, zone.GetSampleId()});
    }
    return found;
}

InstrumentPlan::SplitTune InstrumentPlan::Split(double cents)
{
    // Rounds to the nearest semitone with halves towards zero, on the magnitude so that both signs
    // behave alike: 150 gives 1 and 50 cents left, 151 gives 2 and -49, -150 gives -1 and -50.
    const double semitones = std::copysign(std::ceil(std::abs(cents) / CentsPerSemitone - 0.5), cents);
    return {std::lround(semitones), std::lround(cents - semitones * CentsPerSemitone)};
}

std::size_t InstrumentPlan::SoundFor(const Sound& sound)
{
    const auto found = std::find(sounds.begin(), sounds.end(), sound);
    if (found != sounds.end())
    {
        return static_cast<std::size_t>(found - sounds.begin());
    }
    sounds.push_back(sound);
    return sounds.size() - 1;
}

void InstrumentPlan::Pair(std::vector<Zone> left, std::vector<Zone> right, const SidesMatch& sidesMatch)
{
    for (const Zone& zone : left)
    {
        const auto partner = std::find_if(right.begin(), right.end(),
                                          [&](const Zone& other) {
                                              // The zone test comes first because the callback can
                                              // be costly: InstrumentExport renders both samples
                                              // for it.
                                              return IsSameZone(zone.region, other.region) &&
                                                     sidesMatch(zone.sampleId, other.sampleId);
                                          });
        Region region = zone.region;
        if (partner == right.end())
        {
            region.sound = SoundFor({zone.sampleId, std::nullopt});
        }
        else
        {
            // Both sides playing one sample is that sample in the middle.
            region.sound = SoundFor({zone.sampleId, partner->sampleId == zone.sampleId
                                                        ? std::nullopt
                                                        : std::optional<int>(partner->sampleId)});
            region.side = Side::Both;
            // Removed so that no other left zone pairs with it and the loop below sees only the
            // zones left over. The erase invalidates partner, so its sample is read before this.
            right.erase(partner);
        }
        regions.push_back(region);
    }
    for (const Zone& zone : right)
    {
        Region region = zone.region;
        region.sound = SoundFor({zone.sampleId, std::nullopt});
        regions.push_back(region);
    }
}

} // namespace Velmora::Core::Tools
