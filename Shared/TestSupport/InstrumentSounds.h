#pragma once

#include <string>
#include <vector>

// Instrument-like sounds made from a seed, for the measurements of how samples are stored: each one mono,
// its peak at full scale, as the import's normalisation leaves it.
namespace Velmora::TestSupport
{

struct InstrumentSound
{
    std::string name;
    double samplingRate;
    std::vector<float> values;
};

class InstrumentSounds
{
public:
    InstrumentSounds() = delete;

    // A decaying piano-like tone with slightly stretched partials, the higher ones dying sooner.
    static std::vector<float> MakePiano(double frequency, double seconds, double samplingRate);
    // A plucked bass: a low sawtooth through a low-pass filter, decaying slowly.
    static std::vector<float> MakeBass(double frequency, double seconds, double samplingRate);
    // A pad: three detuned sawtooths through a low-pass filter with a slow attack, sustained.
    static std::vector<float> MakePad(double frequency, double seconds, double samplingRate);
    // Drum hits: a kick's falling sine, a snare's noise and tone, hi-hat noise with a fast decay.
    static std::vector<float> MakeDrums(double seconds, double samplingRate);
    // Speech-like bursts: noise through two formant resonators, in syllables with pauses.
    static std::vector<float> MakeSpeech(double seconds, double samplingRate);

    // Each kind once, at the given rate and length: "piano", "bass", "pad", "drums", "speech".
    static std::vector<InstrumentSound> MakeSet(double seconds, double samplingRate);
};

} // namespace Velmora::TestSupport
