/*
 * Renders the samples that a multisample's plan plays and gathers the names, keys and warnings
 * needed to write them out. The plan pairs samples during construction by asking for their
 * renderings, so planning and rendering interleave over one cache keyed by sample id. After
 * construction the cache is only read.
 */
#include "Tools/InstrumentExport.h"

#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::Tools
{

// The plan's constructor calls back into Render, which uses model and renderings, so those two
// members must stay declared before plan.
InstrumentExport::InstrumentExport(const DataModels::MainDataModel& model, int multisampleId)
    : model(model), plan(model.GetSampleImage(), multisampleId,
                         [this](int left, int right) { return Render(left).MatchesSide(Render(right)); }),
      warnings(plan.GetWarnings())
{
    // Pairing renders only the samples it compares; this adds the rest, since GetRendering throws
    // for an id that is not in the map.
    for (const InstrumentPlan::Sound& sound : plan.GetSounds())
    {
        Render(sound.sampleId);
        if (sound.rightSampleId)
        {
            Render(*sound.rightSampleId);
        }
    }
    for (const auto& [sampleId, rendering] : renderings)
    {
        const auto& sample = *model.GetSamples()[static_cast<std::size_t>(sampleId)];
        // A reversed sample plays all of it at the loop's tune, which its rendering carries.
        if (rendering.IsLooped() && !sample.GetReverse() && sample.GetLoopTune() != 0)
        {
            warnings.push_back(
                L"sample " + std::to_wstring(sampleId) + L" " + ViewModels::TrimName(sample.GetName()) +
                L": its loop plays " + std::to_wstring(sample.GetLoopTune()) +
                L" cents off its start, which a sampler's loop cannot; it loops at the start's "
                L"pitch");
        }
    }
}

const DataModels::ExportedSample*
InstrumentExport::GetRightRendering(const InstrumentPlan::Sound& sound) const
{
    return sound.rightSampleId ? &GetRendering(*sound.rightSampleId) : nullptr;
}

stdext::tstring InstrumentExport::GetSoundName(std::size_t sound) const
{
    const InstrumentPlan::Sound& chosen = plan.GetSounds().at(sound);
    stdext::tstring name =
        ViewModels::TrimName(model.GetSamples()[static_cast<std::size_t>(chosen.sampleId)]->GetName());
    // Pairs are found among multisamples, so a sample's own name may lack a suffix and is then
    // kept whole.
    if (chosen.rightSampleId && StereoPair::SideOf(name) != StereoPair::Side::Both)
    {
        name.resize(name.size() - StereoPair::LeftSuffix.size());
    }
    return name;
}

int InstrumentExport::GetUnityKey(std::size_t sound) const
{
    for (const InstrumentPlan::Region& region : plan.GetRegions())
    {
        if (region.sound == sound)
        {
            return region.rootKey;
        }
    }
    return 60;
}

// Map references survive later insertions, so the plan's callback can hold one side's rendering
// while it renders the other.
const DataModels::ExportedSample& InstrumentExport::Render(int sampleId)
{
    auto found = renderings.find(sampleId);
    if (found == renderings.end())
    {
        found = renderings.emplace(sampleId, model.RenderSampleForExport(sampleId)).first;
    }
    return found->second;
}

} // namespace Velmora::Core::Tools
