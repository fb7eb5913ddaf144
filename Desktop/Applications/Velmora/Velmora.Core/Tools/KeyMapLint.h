#pragma once

#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Findings about how an image's multisamples cover the keys 0 to 127. Zone K of a multisample
// plays the keys above the previous zone's top key up to its own.
class KeyMapLint
{
public:
    enum class Kind
    {
        // The multisample has no zones, so no key plays.
        NoZones,
        // The multisample's run reaches beyond the index list; the zones beyond are not there.
        RunOutsideIndices,
        // Keys above the highest top key play nothing.
        Gap,
        // A zone's top key equals the previous zone's: it has no key of its own.
        Overlap,
        // A zone's top key lies below the previous zone's.
        OutOfOrder,
        // A top key above 127.
        KeyOutOfRange,
        // A zone that plays no sample (SampleId -1).
        NoSample,
        // A zone whose SampleId names no sample of the image.
        MissingSample,
        // A sample that no zone plays.
        UnusedSample,
    };

    struct Finding
    {
        Kind kind;
        // -1 where the finding concerns no multisample, or no zone.
        int multisampleIndex;
        int zoneIndex;
        // The sample concerned, or -1.
        int sampleIndex;
        stdext::tstring message;
    };

    KeyMapLint() = delete;

    // The multisamples in order with their zones in order, then the unused samples.
    static std::vector<Finding> Run(const DataModels::SampleImage& image);
    // "multisample N: zone K: MESSAGE", without the parts a finding has none of.
    static stdext::tstring Format(const Finding& finding);
};

} // namespace Velmora::Core::Tools
