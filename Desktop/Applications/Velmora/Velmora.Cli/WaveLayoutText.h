#pragma once

#include <string>

#include "DataModels/WaveLayout.h"
#include "Output.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Cli
{

// How add-wav's plan shows what a file's chunks and the trim make of it: as table cells and as JSON.
class WaveLayoutText
{
public:
    WaveLayoutText() = delete;

    // "smpl 44000-87999", "default at 43200", "one shot"; an unusable file loop or a loop type other than
    // forward is named.
    static std::string DescribeLoop(const Core::DataModels::WaveLayout& layout, std::uint64_t pointCount);
    // The file's rate, and the rate that it is resampled to: "48000", "48000 to 32000", "44100 to 31999.6".
    static std::string DescribeRate(const Core::Tools::WaveFileInfo& info);
    // The shift into tune in cents, with its sign; "0" for none.
    static std::string DescribeTune(const Core::DataModels::SamplerInfo& sampler);
    // The points left out: "12000 after the loop", "trim 220 + 3400"; empty when none are.
    static std::string DescribeCut(const Core::DataModels::WaveLayout& layout);
    // "gain -3 dB, keys C3-G3, velocity 1-127"; empty without an "inst" chunk.
    static std::string DescribeInstrument(const Core::DataModels::SamplerInfo& sampler);
    // The same, under the view models' kind of names.
    static Output::Json ToJson(const Core::DataModels::WaveLayout& layout);
};

} // namespace Velmora::Cli
