#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// An instrument of a software sampler as both instrument readers (SoundFont 2 and SFZ) describe it and the
// import builds it: regions, each playing a stretch of a recording over a key and velocity range. What the
// readers met that no region can say is in the warnings, so that the import lists it.
struct InstrumentDescription
{
    // A recording: its points are read only when the import stores them, so that listing a large file
    // costs no more than its headers.
    struct Recording
    {
        stdext::tstring name;
        double samplingRate = 0.0;
        int channelCount = 1;
        std::uint64_t frameCount = 0;
        // One vector of frameCount points per channel, in the range -1 to 1.
        std::function<std::vector<std::vector<float>>()> readChannels;
    };

    enum class LoopMode
    {
        // Plays from the start to the end once.
        OneShot,
        // Repeats the loop for as long as the sound lasts.
        Continuous,
        // Repeats the loop while the key is held, then plays on to the end.
        UntilRelease,
    };

    struct Region
    {
        std::shared_ptr<const Recording> recording;
        // Frames of the recording: the first played and the last, and the loop's first and last.
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        std::uint64_t loopStart = 0;
        std::uint64_t loopEnd = 0;
        LoopMode loopMode = LoopMode::OneShot;
        int lowKey = 0;
        int highKey = 127;
        int lowVelocity = 1;
        int highVelocity = 127;
        // The key that plays the recording at its own pitch, shifted by tuneCents.
        int rootKey = 60;
        double tuneCents = 0.0;
        // Gain in dB; negative is quieter.
        double volumeDecibels = 0.0;
        // Where the region came from, for warnings ("instrument Piano zone 3", "region 2 of piano.sfz").
        stdext::tstring origin;
    };

    stdext::tstring name;
    std::vector<Region> regions;
    std::vector<stdext::tstring> warnings;
};

} // namespace Velmora::Core::Tools
