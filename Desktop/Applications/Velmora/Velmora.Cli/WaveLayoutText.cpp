/*
 * Turns the layout worked out for a WAVE file into short texts for table cells and into a JSON
 * object. Each Describe method builds one cell from the layout, the file info or the sampler data
 * and keeps no state, so they can be called in any order. ToJson reads the same sources but passes
 * the numbers on unrounded, where the texts round rates and cents to a tenth.
 */
#include "WaveLayoutText.h"

#include <cmath>

#include "PropertyValue.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SamplerInfo;
using Core::DataModels::WaveLayout;
using Json = Output::Json;

std::string RangeOf(const SamplerInfo::Loop& loop)
{
    return std::to_string(loop.start) + "-" + std::to_string(loop.end);
}

std::string TypeNote(SamplerInfo::LoopType type)
{
    switch (type)
    {
    case SamplerInfo::LoopType::Forward:
        return "";
    case SamplerInfo::LoopType::Alternating:
        return " (alternating in the file, played forward)";
    case SamplerInfo::LoopType::Backward:
        return " (backward in the file, played forward)";
    }
    // Reached by a value outside the enumerators, since the switch has no default.
    return " (of an unknown type in the file, played forward)";
}

std::string LoopSourceName(WaveLayout::LoopSource source)
{
    switch (source)
    {
    case WaveLayout::LoopSource::File:
        return "smpl";
    case WaveLayout::LoopSource::Default:
        return "default";
    case WaveLayout::LoopSource::None:
        break;
    }
    return "none";
}

// Whole hertz as they are; a rate that a loop's whole points moved, to a tenth.
std::string FormatRate(double rate)
{
    // Only an exactly whole rate loses its decimal: 32000.0 gives "32000", while 31999.6 keeps its
    // tenth.
    return rate == std::round(rate) ? std::to_string(std::lround(rate)) : Output::ToFixed(rate, 1);
}

} // namespace

std::string WaveLayoutText::DescribeLoop(const WaveLayout& layout, std::uint64_t pointCount)
{
    const auto& sampler = layout.GetSampler();
    std::string text;
    switch (layout.GetLoopSource())
    {
    case WaveLayout::LoopSource::File:
        // Relies on the layout naming File as the source only when the sampler data holds a loop;
        // both dereferences need it.
        text = "smpl " + RangeOf(*sampler.GetLoop()) + TypeNote(sampler.GetLoop()->type);
        break;
    case WaveLayout::LoopSource::Default:
        text = "default at " + std::to_string(layout.GetStoredLoopPoint());
        break;
    case WaveLayout::LoopSource::None:
        text = "one shot";
        break;
    }
    // Added to whichever text was chosen above, so a file whose loop runs past its end can read
    // "one shot; smpl loop 10-900 does not lie within the 500 points: not used".
    if (const auto& unusable = sampler.GetUnusableLoop())
    {
        text += "; smpl loop " + RangeOf(*unusable) + " does not lie within the " +
                std::to_string(pointCount) + " points: not used";
    }
    return text;
}

std::string WaveLayoutText::DescribeRate(const Core::Tools::WaveFileInfo& info)
{
    const std::string fileRate = std::to_string(info.GetSamplingRate());
    const auto& conversion = info.GetLayout().GetConversion();
    return conversion.IsIdentity() ? fileRate : fileRate + " to " + FormatRate(conversion.GetSamplingRate());
}

std::string WaveLayoutText::DescribeTune(const SamplerInfo& sampler)
{
    const double cents = sampler.GetTuneCents();
    // Only an exact zero gives the bare "0"; a shift that merely rounds to zero still goes through
    // the formatting below, with its sign.
    if (cents == 0.0)
    {
        return "0";
    }
    // A negative number brings its own minus, so only the plus is added: 12.5 gives "+12.5".
    return (cents > 0.0 ? "+" : "") + Output::ToFixed(cents, 1);
}

std::string WaveLayoutText::DescribeCut(const WaveLayout& layout)
{
    std::string text;
    // One trimmed side is enough to show both, so a cut at the end alone reads "trim 0 + 3400" and
    // the two numbers keep their places.
    if (layout.GetTrimmedBefore() > 0 || layout.GetTrimmedAfter() > 0)
    {
        text = "trim " + std::to_string(layout.GetTrimmedBefore()) + " + " +
               std::to_string(layout.GetTrimmedAfter());
    }
    if (layout.GetDroppedAfterLoop() > 0)
    {
        // With both kinds of cut the cell reads "trim 220 + 3400, 12000 after the loop"; the comma
        // appears only when a trim stands before it.
        text += (text.empty() ? "" : ", ") + std::to_string(layout.GetDroppedAfterLoop()) + " after the loop";
    }
    return text;
}

std::string WaveLayoutText::DescribeInstrument(const SamplerInfo& sampler)
{
    const auto& instrument = sampler.GetInstrument();
    if (!instrument)
    {
        return "";
    }
    return "gain " + std::to_string(instrument->gainDecibels) + " dB, keys " +
           PropertyValue::FormatKey(instrument->lowKey) + "-" +
           PropertyValue::FormatKey(instrument->highKey) + ", velocity " +
           std::to_string(instrument->lowVelocity) + "-" + std::to_string(instrument->highVelocity);
}

Json WaveLayoutText::ToJson(const WaveLayout& layout)
{
    const auto& sampler = layout.GetSampler();
    // UnityNote and Instrument are written even when the file has neither, with a default Json
    // value, so a reader finds the same keys for every file. The instrument's fields replace that
    // value below.
    Json json = {{"LoopSource", LoopSourceName(layout.GetLoopSource())},
                 {"FirstPoint", layout.GetFirstPoint()},
                 {"LoopAddress", layout.GetStoredLoopPoint()},
                 {"StoredSamplingRate", layout.GetConversion().GetSamplingRate()},
                 {"TuneCents", sampler.GetTuneCents()},
                 {"TrimmedBefore", layout.GetTrimmedBefore()},
                 {"TrimmedAfter", layout.GetTrimmedAfter()},
                 {"DroppedAfterLoop", layout.GetDroppedAfterLoop()},
                 {"UnityNote", sampler.GetUnityNote() ? Json(*sampler.GetUnityNote()) : Json()},
                 {"Instrument", Json()}};
    if (const auto& instrument = sampler.GetInstrument())
    {
        json["Instrument"] = {{"GainDecibels", instrument->gainDecibels},
                              {"LowKey", instrument->lowKey},
                              {"HighKey", instrument->highKey},
                              {"LowVelocity", instrument->lowVelocity},
                              {"HighVelocity", instrument->highVelocity}};
    }
    return json;
}

} // namespace Velmora::Cli
