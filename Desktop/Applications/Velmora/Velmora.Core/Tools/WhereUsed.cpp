/*
 * Finds the zones that play a sample by going through each multisample's run of zones and
 * comparing sample ids. Nothing is cached, so every call reflects the image as it is then.
 */
#include "Tools/WhereUsed.h"

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tools/MultisampleZones.h"

namespace Velmora::Core::Tools
{

std::vector<WhereUsed::Use> WhereUsed::Find(const DataModels::SampleImage& image, int sampleIndex)
{
    const auto sampleCount = static_cast<std::int32_t>(image.GetSamples().size());
    // In an image without samples the range is 0 to -1, so every index is refused.
    _ThrowIfOutOfRange<std::int32_t>(sampleIndex, 0, sampleCount - 1);
    std::vector<Use> uses;
    const auto& multisamples = image.GetMultisamples();
    for (std::size_t multisample = 0; multisample < multisamples.size(); ++multisample)
    {
        const MultisampleZones run(image, *multisamples[multisample]);
        const auto zones = run.GetZones();
        for (std::size_t zone = 0; zone < zones.size(); ++zone)
        {
            // A sample played by several zones of one multisample is listed once for each.
            if (zones[zone]->GetSampleId() == sampleIndex)
            {
                uses.push_back({static_cast<int>(multisample), static_cast<int>(zone),
                                run.GetStartIndex() + static_cast<int>(zone)});
            }
        }
    }
    return uses;
}

} // namespace Velmora::Core::Tools
