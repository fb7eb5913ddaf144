// Reads fuzzed bytes as an SFZ file beside a short WAVE file "a.wav" (mono, with a smpl loop) and a stereo
// "b.wav": the text's comments, defines, includes and sections, then the regions planned at two velocities.
// Nothing may crash or hang; a file the reader takes yields regions within their recordings, and plans
// whose zones and sounds lie within them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/InstrumentSoundFiles.h"
#include "Tools/SfzReader.h"

namespace
{

using Velmora::Core::Tools::InstrumentDescription;
using Velmora::Core::Tools::InstrumentImportPlan;
using Velmora::Fuzz::FuzzCheck;

constexpr std::uint64_t FrameCount = 64;

// The WAVE files the fuzzed text may name, written once.
void WriteWaves(const Velmora::TestSupport::TemporaryFolder& folder)
{
    std::vector<InstrumentImportPlan::Sound> sounds;
    for (const auto& [name, channelCount] : {std::pair(L"a", 1), std::pair(L"b", 2)})
    {
        const int channels = channelCount;
        auto recording = std::make_shared<InstrumentDescription::Recording>();
        recording->name = name;
        recording->samplingRate = 22050.0;
        recording->channelCount = channels;
        recording->frameCount = FrameCount;
        recording->readChannels = [channels]
        {
            return std::vector<std::vector<float>>(static_cast<std::size_t>(channels),
                                                   std::vector<float>(FrameCount, 0.25f));
        };
        sounds.push_back(
            {recording, 0, FrameCount - 1, channels == 1 ? std::optional<std::uint64_t>(16) : std::nullopt});
    }
    Velmora::Core::Tools::InstrumentSoundFiles::Write(sounds, folder.WidePath());
}

void CheckRegions(const InstrumentDescription& description)
{
    for (const auto& region : description.regions)
    {
        FuzzCheck(region.start <= region.end && region.end < region.recording->frameCount,
                  "a region lies outside its recording");
        FuzzCheck(region.loopMode == InstrumentDescription::LoopMode::OneShot ||
                      (region.loopStart >= region.start && region.loopEnd <= region.end &&
                       region.loopStart <= region.loopEnd),
                  "a loop lies outside its region");
    }
    for (const int velocity : {1, 100})
    {
        const InstrumentImportPlan plan(description, velocity);
        for (const auto& zone : plan.GetZones())
        {
            FuzzCheck(zone.fileIndex < plan.GetSounds().size(),
                      "a zone plays a sound the plan does not hold");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Velmora::TestSupport::TemporaryFolder scratch;
    static const bool isWritten = (WriteWaves(scratch), true);
    static_cast<void>(isWritten);
    Velmora::TestSupport::WriteBytes(scratch.Path("fuzzed.sfz"),
                                     std::vector<std::uint8_t>(data, data + size));
    try
    {
        CheckRegions(Velmora::Core::Tools::SfzReader::Read(scratch.WidePath("fuzzed.sfz")));
    }
    catch (const Tarvenel::ComponentModel::PresentationException&)
    {
    }
    return 0;
}
