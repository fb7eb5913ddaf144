/*
 * Fills a SoundFontBuilder with three samples, two instruments and two presets and returns it
 * unbuilt, so that a test can still change the font before calling Build. The parts refer to each
 * other by their index in the vectors.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Tools/Tests/SoundFontBuilder.h"

namespace Velmora::Core::Tools::Tests
{

// A small font of two presets: "Keys" (0:0), a looped mono sample over two key ranges, one of them only for
// soft notes, with tune, root keys, attenuation and an envelope; "Pad" (0:1), a linked left and right pair.
inline SoundFontBuilder MakeSoundFontFixture()
{
    using Generator = SoundFontBuilder::Generator;
    using SampleType = SoundFontFormat::SampleType;
    // A negative amplitude turns the wave upside down, which makes "Pad R" the mirror of "Pad L"
    // and lets a test tell the channels apart.
    const auto sine = [](std::size_t count, double period, double amplitude)
    {
        std::vector<std::int16_t> points(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            points[i] = static_cast<std::int16_t>(
                amplitude * std::sin(6.283185307179586 * static_cast<double>(i) / period));
        }
        return points;
    };
    SoundFontBuilder font;
    // The loop of "Tone" covers 360 - 200 = 160 points, four whole periods of 40, and so joins
    // without a jump. The links 2 and 1 make the pads each other's partner.
    font.samples = {
        {.name = "Tone",
         .points = sine(400, 40.0, 16000.0),
         .samplingRate = 22050,
         .originalKey = 69,
         .pitchCorrection = -5,
         .loopStart = 200,
         .loopEnd = 360},
        {.name = "Pad L",
         .points = sine(300, 30.0, 8000.0),
         .samplingRate = 32000,
         .type = SampleType::Left,
         .link = 2},
        {.name = "Pad R",
         .points = sine(300, 30.0, -8000.0),
         .samplingRate = 32000,
         .type = SampleType::Right,
         .link = 1},
    };
    // The first zone of "Keys" names no sample, which makes it the global zone: its attack applies
    // to both zones after it. Only the lower range sets SampleModes, so the upper one does not
    // loop.
    font.instruments = {
        {"Keys",
         {{{{Generator::AttackVolumeEnvelope, SoundFontBuilder::Amount(-2000)}}},
          {{{Generator::KeyRange, SoundFontBuilder::Range(0, 59)},
            {Generator::SampleModes, 1},
            {Generator::OverridingRootKey, 57},
            {Generator::FineTune, SoundFontBuilder::Amount(10)},
            {Generator::SampleId, 0}}},
          {{{Generator::KeyRange, SoundFontBuilder::Range(60, 127)},
            {Generator::VelocityRange, SoundFontBuilder::Range(0, 63)},
            {Generator::InitialAttenuation, 60},
            {Generator::SampleId, 0}}}}},
        {"Pad",
         {{{{Generator::Pan, SoundFontBuilder::Amount(-500)}, {Generator::SampleId, 1}}},
          {{{Generator::Pan, SoundFontBuilder::Amount(500)}, {Generator::SampleId, 2}}}}},
    };
    // The trailing 1 gives the zone of "Pad" one modulator.
    font.presets = {
        {"Keys", 0, 0, {{{{Generator::CoarseTune, 1}, {Generator::Instrument, 0}}}}},
        {"Pad", 0, 1, {{{{Generator::Instrument, 1}}, 1}}},
    };
    return font;
}

} // namespace Velmora::Core::Tools::Tests
