/*
 * Computes three sounds frame by frame and saves them as 16-bit WAVE files: a mono sine, a mono
 * sawtooth and a stereo chord. Each generator turns key numbers into frequencies, computes sines
 * over time and shapes them with an envelope; the frames then go to WriteFile, which returns the
 * path. The factors in front of the sines keep the peaks below 1.0.
 */
#include "DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Cli
{
namespace
{

using Orbilex::Audio::AudioSampleType;
using Orbilex::Audio::StereoSample;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double FadeSeconds = 0.01;
// Harmonics stop below this, so that the sawtooth does not alias.
constexpr double HighestHarmonic = 20000.0;

double KeyFrequency(int key)
{
    // Key 69 is 440 Hz and 12 keys double it, so key 60 gives 440 * 2^(-9/12), about 261.6 Hz.
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

double TimeOf(std::size_t frame)
{
    return static_cast<double>(frame) / DemoSounds::SamplingRate;
}

// Rises and falls over the given seconds at both ends, so that the sound starts and stops without a click.
double Envelope(std::size_t frame, std::size_t frameCount, double riseSeconds)
{
    const double time = TimeOf(frame);
    // The last frame has a rest of 0; frame must be below frameCount, or the unsigned subtraction
    // wraps round.
    const double rest = TimeOf(frameCount - 1 - frame);
    // With a rise of 0.01 s, the frame at 0.005 s gets 0.5; the smallest of the three wins, so a
    // sound shorter than two rises does not reach 1.
    return std::min({1.0, time / riseSeconds, rest / riseSeconds});
}

std::vector<float> Sine(int key, double seconds)
{
    const auto count = static_cast<std::size_t>(seconds * DemoSounds::SamplingRate);
    std::vector<float> frames(count);
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        const double phase = TwoPi * KeyFrequency(key) * TimeOf(frame);
        frames[frame] = static_cast<float>(0.8 * Envelope(frame, count, FadeSeconds) * std::sin(phase));
    }
    return frames;
}

std::vector<float> Sawtooth(int key, double seconds)
{
    const auto count = static_cast<std::size_t>(seconds * DemoSounds::SamplingRate);
    const double frequency = KeyFrequency(key);
    std::vector<float> frames(count);
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        double value = 0.0;
        // For key 60, at about 261.6 Hz, this adds 76 harmonics, the last near 19.9 kHz; the
        // weight 1/harmonic gives the sawtooth its shape.
        for (int harmonic = 1; harmonic * frequency < HighestHarmonic; ++harmonic)
        {
            value += std::sin(TwoPi * harmonic * frequency * TimeOf(frame)) / harmonic;
        }
        frames[frame] = static_cast<float>(0.5 * Envelope(frame, count, FadeSeconds) * value);
    }
    return frames;
}

// A major triad, detuned a little apart in the two channels, with a slow rise and fall.
std::vector<StereoSample<float>> Pad(int key, double seconds)
{
    const auto count = static_cast<std::size_t>(seconds * DemoSounds::SamplingRate);
    std::vector<StereoSample<float>> frames(count);
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        double left = 0.0;
        double right = 0.0;
        for (const int interval : {0, 4, 7})
        {
            // The root of key 72, about 523.3 Hz, sounds at 522.2 Hz on the left and 524.3 Hz on
            // the right.
            const double frequency = KeyFrequency(key + interval);
            left += std::sin(TwoPi * frequency * 0.998 * TimeOf(frame));
            right += std::sin(TwoPi * frequency * 1.002 * TimeOf(frame));
        }
        // Three sines add up to at most 3, so the level stays within 0.75.
        const double level = 0.25 * Envelope(frame, count, 0.3);
        frames[frame] = {static_cast<float>(level * left), static_cast<float>(level * right)};
    }
    return frames;
}

template <class Frame>
stdext::tstring WriteFile(const stdext::tstring& folder, const wchar_t* name, AudioSampleType sampleType,
                          const std::vector<Frame>& frames)
{
    const stdext::tstring path = folder + L"/" + name;
    FileStream file(path, Stream::Mode::Write);
    WaveStream wave(file);
    wave.SetFormat(DemoSounds::SamplingRate, sampleType);
    wave.Write(frames.size(), frames.data());
    wave.Detach();
    file.Close();
    return path;
}

} // namespace

std::vector<stdext::tstring> DemoSounds::Write(const stdext::tstring& folder)
{
    // The list is evaluated from left to right, and the demo passes the paths to add-wav in this
    // order.
    return {
        WriteFile(folder, L"sine_C3.wav", AudioSampleType::Monaural16Bit, Sine(48, 1.0)),
        WriteFile(folder, L"saw_C4.wav", AudioSampleType::Monaural16Bit, Sawtooth(60, 1.0)),
        WriteFile(folder, L"pad_C5.wav", AudioSampleType::Stereo16Bit, Pad(72, 1.5)),
    };
}

} // namespace Velmora::Cli
