#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "DataModels/VoiceEngine.h"
#include "Orbilex/Core/tstring.h"

namespace Orbilex::Multimedia
{
class AudioBackend;
} // namespace Orbilex::Multimedia

namespace Velmora::Core::DataModels
{

// Plays decoded sample values on an audio device: the devices of a backend, the one selected, the
// values that play and where playback stands in them, and the voices of the keys that play. The devices,
// their render threads and the lock that these share with the user-interface thread stay behind this class.
//
// The user-interface thread calls every operation; the selected device's render thread calls Render
// through its handler. The values and the playback state are shared under the lock; the values change
// only on the user-interface thread, which therefore reads them without it.
class SamplePlayer
{
public:
    // What playback copies of the playing sample's record.
    struct Fields
    {
        int pitch = 0;
        int loopTune = 0;
        bool reverse = false;
        bool oneShot = false;
    };

    // Where a sound starts, restarts after its end, and ends, counted from the first value; reverse
    // playback counts down from start and ends below end.
    struct Positions
    {
        std::uint32_t start = 0;
        std::uint32_t restart = 0;
        std::uint32_t end = 0;
    };

    // The default device of the backend is selected.
    explicit SamplePlayer(const Orbilex::Multimedia::AudioBackend& backend);
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;
    ~SamplePlayer();

    int GetDeviceCount() const;
    const stdext::tstring& GetDeviceName(int id) const;
    // -1 when none is selected.
    int GetSelectedDeviceId() const;
    // Refused while playback is enabled.
    bool SetSelectedDeviceId(int id);
    bool IsEnabled() const;
    // Enabling refuses a device that does not render 32-bit float stereo frames.
    bool SetEnabled(bool value);

    const std::vector<float>& GetValues() const;
    // Swaps other values in; once this returns, the replaced ones are no longer read.
    void SwapValues(std::vector<float>& values);

    // The id that the sound that plays was started under, or -1.
    int GetPlayingSampleId() const;
    // The sound that plays and where it stands, counted from the first value, as the render thread left it
    // after its last buffer; none when nothing plays.
    struct Playing
    {
        int sampleId;
        double position;
    };
    std::optional<Playing> GetPlaying() const;
    void Play(int sampleId, const Positions& positions, const Fields& fields);
    // Lets the sound that plays go on under another id with the record's fields, restart and end as they are
    // now, from where it stands; false, changing nothing, when nothing plays.
    bool Follow(int sampleId, const Fields& fields, const Positions& positions);
    void Stop();
    // Adds voices to those that play; when all play, the ones started longest ago give way.
    void StartVoices(std::vector<VoiceEngine::Voice> voices);
    // Ends the voices of the key; a negative key ends all.
    void ReleaseVoices(int key);
    // Renders the next frames of playback, two interleaved 32-bit floats per frame at the sampling
    // rate, as the device's render thread asks for them; silence when nothing plays.
    void Render(float* frames, std::uint64_t frameCount, std::int32_t samplingRate);

private:
    class Implementation;
    std::unique_ptr<Implementation> implementation;
};

} // namespace Velmora::Core::DataModels
