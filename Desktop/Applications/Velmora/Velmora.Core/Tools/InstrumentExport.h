#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "DataModels/ExportedSample.h"
#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentPlan.h"

namespace Velmora::Core::Tools
{

// A multisample (with its other side, for a NAME-L/NAME-R pair) made ready for a software sampler: its
// regions, and each sample they play as the model's export renders it, at the export rate.
class InstrumentExport
{
public:
    InstrumentExport(const DataModels::MainDataModel& model, int multisampleId);

    const InstrumentPlan& GetPlan() const { return plan; }
    const DataModels::ExportedSample& GetRendering(int sampleId) const { return renderings.at(sampleId); }
    const DataModels::ExportedSample* GetRightRendering(const InstrumentPlan::Sound& sound) const;
    // The sound's name for its file: the sample's, without the side's suffix for a stereo sound.
    stdext::tstring GetSoundName(std::size_t sound) const;
    // The original key of the first region that plays the sound, for the key the file names.
    int GetUnityKey(std::size_t sound) const;
    // What the sampler's files cannot carry and the zones they leave out.
    const std::vector<stdext::tstring>& GetWarnings() const { return warnings; }

private:
    const DataModels::ExportedSample& Render(int sampleId);

    const DataModels::MainDataModel& model;
    std::map<int, DataModels::ExportedSample> renderings;
    InstrumentPlan plan;
    std::vector<stdext::tstring> warnings;
};

} // namespace Velmora::Core::Tools
