// Reads a file of fuzzed bytes as a SoundFont 2 file: the reader's structure and index checks, then every
// preset described, planned at two velocities and its recordings read. Nothing may crash, hang or read
// outside a buffer; a file the reader takes yields recordings as long as they say, and plans whose zones
// and sounds lie within them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/SoundFontReader.h"

namespace
{

using Velmora::Core::Tools::InstrumentImportPlan;
using Velmora::Core::Tools::SoundFontReader;
using Velmora::Fuzz::FuzzCheck;

void CheckPlan(const InstrumentImportPlan& plan)
{
    int previousTop = -1;
    for (const auto& zone : plan.GetZones())
    {
        FuzzCheck(zone.fileIndex < plan.GetSounds().size(), "a zone plays a sound the plan does not hold");
        FuzzCheck(zone.topKey > previousTop && zone.topKey <= 127, "the zones' top keys are out of order");
        previousTop = zone.topKey;
    }
    for (const auto& sound : plan.GetSounds())
    {
        FuzzCheck(sound.start <= sound.end && sound.end < sound.recording->frameCount,
                  "a sound lies outside its recording");
        FuzzCheck(!sound.loopStart || (*sound.loopStart >= sound.start && *sound.loopStart <= sound.end),
                  "a loop lies outside its sound");
        const auto channels = sound.recording->readChannels();
        FuzzCheck(channels.size() == static_cast<std::size_t>(sound.recording->channelCount),
                  "a recording delivered another number of channels");
        for (const auto& channel : channels)
        {
            FuzzCheck(channel.size() == sound.recording->frameCount, "a recording delivered another length");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Velmora::TestSupport::TemporaryFolder scratch;
    Velmora::TestSupport::WriteBytes(scratch.Path("fuzzed.sf2"),
                                     std::vector<std::uint8_t>(data, data + size));
    try
    {
        const SoundFontReader reader(scratch.WidePath("fuzzed.sf2"));
        for (std::size_t i = 0; i < reader.GetPresets().size(); ++i)
        {
            const auto description = reader.Describe(i);
            CheckPlan(InstrumentImportPlan(description, 1));
            CheckPlan(InstrumentImportPlan(description, 100));
        }
    }
    catch (const Tarvenel::ComponentModel::PresentationComException&)
    {
    }
    return 0;
}
