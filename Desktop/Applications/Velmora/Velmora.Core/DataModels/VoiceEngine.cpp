/*
 * Plays several sounds at once from a fixed set of slots. Start fills a slot, Mix advances the
 * active ones and adds their output to the caller's buffer, and a slot falls free on release or
 * when a one-shot runs out. Position, rates and gains stay with each slot, so voices don't affect
 * each other.
 */
#include "DataModels/VoiceEngine.h"

#include <algorithm>
#include <utility>

#include "Orbilex/Mathematics/Interpolator.h"

namespace Velmora::Core::DataModels
{

// Null or empty values are turned away here because MixOne dereferences them and subtracts one
// from their size.
void VoiceEngine::Start(Voice voice)
{
    if (voice.values == nullptr || voice.values->empty())
    {
        return;
    }
    const auto free = std::find_if(voices.begin(), voices.end(), [](const Playing& p) { return !p.active; });
    // Start numbers only grow, so the smallest belongs to the oldest voice.
    Playing& chosen = free != voices.end() ? *free
                                           : *std::min_element(voices.begin(), voices.end(),
                                                               [](const Playing& a, const Playing& b)
                                                               { return a.startNumber < b.startNumber; });
    chosen = {std::move(voice), 0.0, ++startCount, true};
}

// Only the flag is cleared: the slot keeps its share of the values until Start reuses it.
void VoiceEngine::Release(int key)
{
    for (Playing& playing : voices)
    {
        if (key < 0 || playing.voice.key == key)
        {
            playing.active = false;
        }
    }
}

std::size_t VoiceEngine::GetPlayingCount() const
{
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const Playing& p) { return p.active; }));
}

// Output is added to what the buffer holds, so the caller must fill it beforehand, with zeros for
// silence.
void VoiceEngine::Mix(float* frames, std::uint64_t frameCount, std::int32_t samplingRate)
{
    for (Playing& playing : voices)
    {
        if (playing.active)
        {
            MixOne(playing, frames, frameCount, samplingRate);
        }
    }
}

// As a single sample plays: a looping voice jumps to its restart position exactly, dropping the part of
// the step beyond the end; a one-shot voice falls silent.
void VoiceEngine::MixOne(Playing& playing, float* frames, std::uint64_t frameCount, std::int32_t samplingRate)
{
    const Voice& voice = playing.voice;
    const Orbilex::Mathematics::Interpolator<float> interpolator(*voice.values);
    const auto last = static_cast<double>(voice.values->size() - 1);
    // Steps are in points per output frame: a rate of 22050 at a sampling rate of 44100 moves half
    // a point each frame.
    const double step = voice.rate / samplingRate;
    const double loopStep = voice.loopRate / samplingRate;
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
    {
        const float value = interpolator(playing.position);
        frames[2 * frame] += voice.leftGain * value;
        frames[2 * frame + 1] += voice.rightGain * value;
        // The position before the move picks the step, so a frame that crosses the restart still
        // uses the first rate.
        playing.position += playing.position >= voice.restart ? loopStep : step;
        // The last point itself still plays. With 100 values and restart 90, a step of 1 from 98.5
        // gives 99.5, past 99, so the voice goes to 90.
        if (playing.position > last)
        {
            if (voice.oneShot)
            {
                playing.active = false;
                return;
            }
            playing.position = voice.restart;
        }
    }
}

} // namespace Velmora::Core::DataModels
