/*
 * Checks every multisample of an image for keys that stay silent, top keys that do not rise, and
 * sample references that lead nowhere. A short-lived checker walks the zones of one multisample,
 * remembering the previous and the highest top key, and appends to a findings list shared by all
 * checkers. They also share a table of used samples, which can be evaluated only after the last
 * multisample has been walked. Findings are data with a message, and a separate step puts the
 * location in front as text.
 */
#include "Tools/KeyMapLint.h"

#include "Tools/MultisampleZones.h"
#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

// Keys as note names; a key that a damaged file holds beyond 127 as its number.
stdext::tstring DescribeKey(int key)
{
    return key >= NoteName::LowestKey && key <= NoteName::HighestKey ? NoteName::Format(key)
                                                                     : std::to_wstring(key);
}

stdext::tstring DescribeKeys(int firstKey, int lastKey)
{
    return firstKey == lastKey ? L"key " + DescribeKey(firstKey)
                               : L"keys " + DescribeKey(firstKey) + L" to " + DescribeKey(lastKey);
}

class MultisampleLint
{
public:
    // The checker keeps references to the image and to the caller's two lists, so these must
    // outlive it. Its top-key state is never reset, so each multisample needs a fresh one.
    MultisampleLint(const SampleImage& image, int multisampleIndex, std::vector<bool>& usedSamples,
                    std::vector<KeyMapLint::Finding>& findings)
        : image(image), multisampleIndex(multisampleIndex), usedSamples(usedSamples), findings(findings)
    {
    }

    void Run()
    {
        const MultisampleZones run(image,
                                   *image.GetMultisamples()[static_cast<std::size_t>(multisampleIndex)]);
        // A cut run is reported without stopping the check: the zones that do exist are still
        // examined below.
        if (run.IsCut())
        {
            Add(KeyMapLint::Kind::RunOutsideIndices, -1,
                L"its zones run past the end of the index list (" +
                    std::to_wstring(image.GetIndices().size()) + L" records)");
        }
        const auto zones = run.GetZones();
        if (zones.empty())
        {
            Add(KeyMapLint::Kind::NoZones, -1,
                L"no zones: " + DescribeKeys(NoteName::LowestKey, NoteName::HighestKey) + L" play nothing");
            // Leaving here keeps the gap check from reporting the whole keyboard a second time.
            return;
        }
        for (std::size_t zone = 0; zone < zones.size(); ++zone)
        {
            LintZone(static_cast<int>(zone), *zones[zone]);
        }
        // The highest top key counts, not the last one: with 59, 96 and 84, the gap runs from 97
        // to 127 and is reported on zone 1.
        if (highestTopKey < NoteName::HighestKey)
        {
            Add(KeyMapLint::Kind::Gap, highestZone,
                DescribeKeys(highestTopKey + 1, NoteName::HighestKey) + L" above its top key play nothing");
        }
    }

private:
    void LintZone(int zone, const SampleImage::Index& index)
    {
        const int topKey = index.GetTopKey();
        // The branches exclude each other, so a zone gets at most one finding about its top key,
        // and being out of range comes first. Zone 0 has no predecessor to be compared with.
        if (topKey > NoteName::HighestKey)
        {
            Add(KeyMapLint::Kind::KeyOutOfRange, zone,
                L"top key " + DescribeKey(topKey) + L" lies above G9 (127)");
        }
        else if (zone > 0 && topKey == previousTopKey)
        {
            Add(KeyMapLint::Kind::Overlap, zone,
                L"top key " + DescribeKey(topKey) + L" equals zone " + std::to_wstring(zone - 1) +
                    L"'s, so the zone plays no key of its own");
        }
        else if (zone > 0 && topKey < previousTopKey)
        {
            Add(KeyMapLint::Kind::OutOfOrder, zone,
                L"top key " + DescribeKey(topKey) + L" lies below zone " + std::to_wstring(zone - 1) +
                    L"'s top key " + DescribeKey(previousTopKey) + L": top keys out of order");
        }
        // This must come before previousTopKey is updated, because the sample check derives the
        // zone's first key from the previous zone's top key.
        LintSample(zone, index.GetSampleId(), topKey);
        // The strict comparison keeps the first zone when several share the highest top key.
        if (topKey > highestTopKey)
        {
            highestTopKey = topKey;
            highestZone = zone;
        }
        previousTopKey = topKey;
    }

    void LintSample(int zone, int sampleId, int topKey)
    {
        const auto sampleCount = static_cast<int>(image.GetSamples().size());
        if (sampleId == -1)
        {
            // After a zone ending at 59, an empty zone with top key 71 is reported as silencing 60
            // to 71. Without a rise in the top key, or with one above 127, there is no range to
            // name and the message stays short.
            const bool hasOwnKeys = topKey > previousTopKey && topKey <= NoteName::HighestKey;
            Add(KeyMapLint::Kind::NoSample, zone,
                hasOwnKeys ? L"no sample: " + DescribeKeys(previousTopKey + 1, topKey) + L" play nothing"
                           : L"no sample");
        }
        else if (sampleId < -1 || sampleId >= sampleCount)
        {
            Add(KeyMapLint::Kind::MissingSample, zone,
                L"sample " + std::to_wstring(sampleId) + L" does not exist (the image has " +
                    std::to_wstring(sampleCount) + L" samples)",
                sampleId);
        }
        else
        {
            // Only ids inside the sample list reach this branch, so the index fits the table,
            // which has one entry per sample.
            usedSamples[static_cast<std::size_t>(sampleId)] = true;
        }
    }

    void Add(KeyMapLint::Kind kind, int zone, stdext::tstring message, int sampleIndex = -1)
    {
        findings.push_back({kind, multisampleIndex, zone, sampleIndex, std::move(message)});
    }

    const SampleImage& image;
    int multisampleIndex;
    std::vector<bool>& usedSamples;
    std::vector<KeyMapLint::Finding>& findings;
    // Starting at -1 makes the first zone's keys begin at 0, by the same "previous + 1" rule as
    // the others.
    int previousTopKey = -1;
    int highestTopKey = -1;
    int highestZone = 0;
};

} // namespace

std::vector<KeyMapLint::Finding> KeyMapLint::Run(const SampleImage& image)
{
    std::vector<Finding> findings;
    // One table serves all multisamples: a sample counts as used when a zone in any of them refers
    // to it.
    std::vector<bool> usedSamples(image.GetSamples().size(), false);
    for (std::size_t multisample = 0; multisample < image.GetMultisamples().size(); ++multisample)
    {
        MultisampleLint(image, static_cast<int>(multisample), usedSamples, findings).Run();
    }
    for (std::size_t sample = 0; sample < usedSamples.size(); ++sample)
    {
        if (!usedSamples[sample])
        {
            findings.push_back({Kind::UnusedSample, -1, -1, static_cast<int>(sample), L"no zone plays it"});
        }
    }
    return findings;
}

stdext::tstring KeyMapLint::Format(const Finding& finding)
{
    stdext::tstring text;
    if (finding.multisampleIndex >= 0)
    {
        text += L"multisample " + std::to_wstring(finding.multisampleIndex) + L": ";
    }
    if (finding.zoneIndex >= 0)
    {
        text += L"zone " + std::to_wstring(finding.zoneIndex) + L": ";
    }
    // The sample number leads only when there is no other location, as in "sample 5: no zone plays
    // it". A missing sample inside a zone already has its number in the message.
    if (text.empty() && finding.sampleIndex >= 0)
    {
        text += L"sample " + std::to_wstring(finding.sampleIndex) + L": ";
    }
    return text + finding.message;
}

} // namespace Velmora::Core::Tools
