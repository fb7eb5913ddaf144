#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velmora::Core::DataModels
{

// Mixes up to VoiceCount sounds at once, each a run of decoded values played at its own rate and gains,
// looping or ending as its sample says, until its key is released. Not thread-safe: its owner
// serialises the calls (SamplePlayer holds its lock around each).
class VoiceEngine
{
public:
    static constexpr std::size_t VoiceCount = 8;

    // One sound to play. Positions count from the first value; a looping voice goes on from restart once
    // it passes the last value.
    struct Voice
    {
        int key = -1;
        std::shared_ptr<const std::vector<float>> values;
        // Points per second before the restart position, and from it on.
        double rate = 0.0;
        double loopRate = 0.0;
        std::uint32_t restart = 0;
        bool oneShot = false;
        float leftGain = 0.0f;
        float rightGain = 0.0f;
    };

    // When every voice plays, the one started longest ago gives way.
    void Start(Voice voice);
    // Ends the voices of the key; a negative key ends all.
    void Release(int key);
    std::size_t GetPlayingCount() const;
    // Adds the voices' next frames to interleaved stereo frames at the sampling rate.
    void Mix(float* frames, std::uint64_t frameCount, std::int32_t samplingRate);

private:
    struct Playing
    {
        Voice voice;
        double position = 0.0;
        std::uint64_t startNumber = 0;
        bool active = false;
    };

    static void MixOne(Playing& playing, float* frames, std::uint64_t frameCount, std::int32_t samplingRate);

    std::array<Playing, VoiceCount> voices;
    std::uint64_t startCount = 0;
};

} // namespace Velmora::Core::DataModels
