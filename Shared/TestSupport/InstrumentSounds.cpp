/*
 * Computes test sounds sample by sample. A method for a single sound sizes its values from length
 * and rate, fills them in double precision, filters them where the kind needs it and ends in
 * Normalized, which narrows them to float. Noise comes from generators made anew with a fixed seed
 * in each call, so equal arguments repeat the same sound with the same standard library.
 */
#include "InstrumentSounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

namespace Velmora::TestSupport
{
namespace
{

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Divides by the largest magnitude, so -0.5 and 0.25 become -1 and 0.5; silence stays silence
// instead of dividing by zero.
std::vector<float> Normalized(std::vector<double> values)
{
    double peak = 0.0;
    for (const double value : values)
    {
        peak = std::max(peak, std::abs(value));
    }
    std::vector<float> result(values.size());
    std::transform(values.begin(), values.end(), result.begin(),
                   [peak](double value) { return static_cast<float>(peak > 0.0 ? value / peak : 0.0); });
    return result;
}

std::size_t CountOf(double seconds, double samplingRate)
{
    // Rounds to the nearest count, since truncation could lose a sample: 0.29 s at 100 Hz
    // multiplies to just under 29 and still gives 29.
    return static_cast<std::size_t>(std::lround(seconds * samplingRate));
}

// A one-pole low-pass filter at the cut-off frequency, in place.
void LowPass(std::vector<double>& values, double cutoff, double samplingRate)
{
    // The share of the last output that is kept: a cut-off of 400 Hz at 44100 Hz gives about
    // 0.945, so a new value counts for 5.5 %.
    const double a = std::exp(-TwoPi * cutoff / samplingRate);
    double y = 0.0;
    for (double& value : values)
    {
        y = (1.0 - a) * value + a * y;
        value = y;
    }
}

// A sawtooth's value at a phase counted in cycles.
double Saw(double phase)
{
    return 2.0 * (phase - std::floor(phase)) - 1.0;
}

// A two-pole resonator at a frequency with a bandwidth, with a gain near 1 at its peak.
class Resonator
{
public:
    Resonator(double frequency, double bandwidth, double samplingRate)
        : r(std::exp(-std::numbers::pi * bandwidth / samplingRate)),
          c1(2.0 * r * std::cos(TwoPi * frequency / samplingRate)), c2(-r * r)
    {
    }
    double operator()(double x)
    {
        const double y = (1.0 - r) * x + c1 * y1 + c2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    // Declared before c1 and c2, whose initialisers read it, as members are initialised in this
    // order.
    double r;
    double c1;
    double c2;
    // The last two outputs stay between calls, so each sound needs a resonator of its own, fed in
    // sample order.
    double y1 = 0.0;
    double y2 = 0.0;
};

} // namespace

std::vector<float> InstrumentSounds::MakePiano(double frequency, double seconds, double samplingRate)
{
    std::vector<double> values(CountOf(seconds, samplingRate));
    std::mt19937 generator(1u);
    std::normal_distribution<double> hammer(0.0, 0.05);
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        const double t = static_cast<double>(n) / samplingRate;
        double value = 0.0;
        for (int k = 1; k <= 12; ++k)
        {
            // The stretch grows with k: partial 12 of a 220 Hz tone lies near 2715 Hz instead of
            // 2640 Hz.
            const double partial = frequency * k * std::sqrt(1.0 + 0.0004 * k * k);
            // Partials from half the sampling rate upwards are left out, as they would fold back
            // to false lower tones.
            if (partial < samplingRate / 2.0)
            {
                value += std::sin(TwoPi * partial * t) * std::exp(-t * (1.5 + 0.8 * k)) / k;
            }
        }
        // The noise falls to 1/e within 5 ms, so it colours only the attack.
        values[n] = value + hammer(generator) * std::exp(-t * 200.0);
    }
    return Normalized(std::move(values));
}

std::vector<float> InstrumentSounds::MakeBass(double frequency, double seconds, double samplingRate)
{
    std::vector<double> values(CountOf(seconds, samplingRate));
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        const double t = static_cast<double>(n) / samplingRate;
        values[n] = Saw(frequency * t) * std::exp(-t * 1.2);
    }
    LowPass(values, 400.0, samplingRate);
    LowPass(values, 800.0, samplingRate);
    return Normalized(std::move(values));
}

std::vector<float> InstrumentSounds::MakePad(double frequency, double seconds, double samplingRate)
{
    std::vector<double> values(CountOf(seconds, samplingRate));
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        const double t = static_cast<double>(n) / samplingRate;
        // Neighbouring sawtooths lie 0.4 % apart, about 1 Hz at 261.63 Hz, and so beat slowly
        // against each other.
        const double sum = Saw(frequency * 0.996 * t) + Saw(frequency * t) + Saw(frequency * 1.004 * t + 0.3);
        values[n] = sum * std::min(1.0, t / 0.4);
    }
    LowPass(values, 1500.0, samplingRate);
    return Normalized(std::move(values));
}

std::vector<float> InstrumentSounds::MakeDrums(double seconds, double samplingRate)
{
    std::vector<double> values(CountOf(seconds, samplingRate));
    std::mt19937 generator(2u);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // A quarter of a second, 11025 samples at 44100 Hz; kick, hi-hat, snare, hi-hat then fill one
    // second. The rate must be at least 4, as the loop divides by this count.
    const auto beat = static_cast<std::size_t>(samplingRate / 4.0);
    double previousNoise = 0.0;
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        const std::size_t hit = n / beat;
        const double t = static_cast<double>(n % beat) / samplingRate;
        // Drawn for every sample, also under the kick, so that previousNoise is the direct
        // neighbour when a hi-hat begins.
        const double white = noise(generator);
        double value = 0.0;
        switch (hit % 4)
        {
        case 0:
        {
            // The kick's pitch falls from 150 Hz towards 50 Hz; its phase is the integral of that.
            const double phase = 50.0 * t + 100.0 * (1.0 - std::exp(-t * 30.0)) / 30.0;
            value = std::sin(TwoPi * phase) * std::exp(-t * 8.0);
            break;
        }
        case 2:
            value = (0.6 * white + 0.4 * std::sin(TwoPi * 180.0 * t)) * std::exp(-t * 18.0);
            break;
        default:
            // The hi-hat: differenced noise, which keeps the high frequencies.
            value = 0.5 * (white - previousNoise) * std::exp(-t * 60.0);
            break;
        }
        previousNoise = white;
        values[n] = value;
    }
    return Normalized(std::move(values));
}

std::vector<float> InstrumentSounds::MakeSpeech(double seconds, double samplingRate)
{
    std::vector<double> values(CountOf(seconds, samplingRate));
    std::mt19937 generator(3u);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Resonator first(700.0, 130.0, samplingRate);
    Resonator second(1220.0, 150.0, samplingRate);
    const auto syllable = static_cast<std::size_t>(samplingRate * 0.25);
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        // 150 ms of sound in each 250 ms, rising and falling smoothly.
        const double t = static_cast<double>(n % syllable) / samplingRate;
        const double envelope = t < 0.15 ? std::sin(std::numbers::pi * t / 0.15) : 0.0;
        const double excitation = noise(generator) * envelope;
        // The resonators run on through the pauses with zero input, so they ring out rather than
        // stop with the syllable.
        values[n] = first(excitation) + 0.6 * second(excitation);
    }
    return Normalized(std::move(values));
}

std::vector<InstrumentSound> InstrumentSounds::MakeSet(double seconds, double samplingRate)
{
    return {{"piano", samplingRate, MakePiano(220.0, seconds, samplingRate)},
            {"bass", samplingRate, MakeBass(55.0, seconds, samplingRate)},
            {"pad", samplingRate, MakePad(261.63, seconds, samplingRate)},
            {"drums", samplingRate, MakeDrums(seconds, samplingRate)},
            {"speech", samplingRate, MakeSpeech(seconds, samplingRate)}};
}

} // namespace Velmora::TestSupport
