// Keys of a zone map rendered as a device would get them, their pitch measured from the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/VoiceEngine.h"
#include "MainDataModelTestSupport.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/FrequencyEstimate.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/KeyAudition.h"
#include "Tools/StereoPair.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Serves the WAVE file, the rendering and the frequency estimate alike, so key and zone alone
// change the pitch.
constexpr std::int32_t Rate = 48000;
// 100 points a period at 48 kHz, so that a whole number of periods loops without a seam.
constexpr double SineFrequency = 480.0;
// Half a second; at 13 semitones up this reads about 50,850 source frames, more than the 48,000 of
// the sine, so that render also crosses the loop.
constexpr std::uint64_t RenderedFrames = 24000;

struct Frames
{
    std::vector<float> left;
    std::vector<float> right;
};

// After the first 100 frames, where a voice begins.
double EstimateFrequency(const std::vector<float>& values)
{
    return TestSupport::EstimateFrequency(std::span(values).subspan(100), Rate);
}

using TestSupport::Cents;

float Peak(const std::vector<float>& values)
{
    float peak = 0.0f;
    for (const float value : values)
    {
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

// A model with one looping 480 Hz sine of a second, inserted from a WAVE file as a user adds one.
class KeyAuditionTest : public testing::Test
{
protected:
    KeyAuditionTest() : model(Testing::MakeMainDataModel())
    {
        std::vector<float> sine(Rate);
        for (std::size_t k = 0; k < sine.size(); ++k)
        {
            sine[k] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * SineFrequency * k / Rate));
        }
        {
            // The inner block ends the stream's life before InsertSample opens the file by its
            // path.
            Orbilex::Core::FileStream file(folder.WidePath("sine.wav"), Orbilex::Core::Stream::Mode::Write);
            Orbilex::Multimedia::WaveStream wave(file);
            wave.SetFormat(Rate, Orbilex::Audio::AudioSampleType::MonauralFloat);
            wave.Write(sine.size(), sine.data());
            wave.Detach();
        }
        model->SetAutoNormalizationEnabled(false);
        model->InsertSample(folder.WidePath("sine.wav"), 0, 0, 0);
        SampleImage::Sample& sample = *model->GetSamples()[0];
        // Looping back to the start repeats all 48,000 points, which are 480 whole periods, so the
        // phase does not jump.
        sample.SetLoopAddress(sample.GetStartAddress());
    }

    struct ZoneSettings
    {
        // The highest key of the zone; zones are given in ascending order, and each begins above
        // the top key of the one before.
        int topKey;
        int originalKey;
        // 128 steps make a semitone, so -256 is two semitones down.
        int pitch = 0;
        // In decibels: -6 scales the amplitude by 10^(-6/20), about 0.501.
        int level = 0;
        bool constantPitch = false;
    };

    // A multisample of the zones given, all playing the sine.
    int AddMultisample(const stdext::tstring& name, const std::vector<ZoneSettings>& zones)
    {
        // The count of multisamples is the id of the one about to be appended.
        const auto multisampleId = static_cast<int>(model->GetMultisamples().size());
        model->InsertMultisample(multisampleId);
        model->GetMultisamples()[static_cast<std::size_t>(multisampleId)]->SetName(name);
        for (std::size_t k = 0; k < zones.size(); ++k)
        {
            model->InsertIndex(multisampleId, static_cast<int>(k));
            // The start index is read again after each insert, and the new zone's record lies k
            // places after it.
            const auto& multisample = *model->GetMultisamples()[static_cast<std::size_t>(multisampleId)];
            SampleImage::Index& zone =
                *model->GetIndices()[static_cast<std::size_t>(multisample.GetStartIndex()) + k];
            zone.SetSampleId(0);
            zone.SetTopKey(zones[k].topKey);
            zone.SetOriginalKey(zones[k].originalKey);
            zone.SetPitch(zones[k].pitch);
            zone.SetLevel(zones[k].level);
            zone.SetConstantPitch(zones[k].constantPitch);
        }
        return multisampleId;
    }

    Frames RenderKey(int multisampleId, int key, int velocity = 127)
    {
        // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value;
        // the render goes on after a failure.
        EXPECT_GT(model->PlayKey(multisampleId, key, velocity), 0) << "key " << key;
        std::vector<float> interleaved(2 * RenderedFrames);
        model->RenderSamplePlayback(interleaved.data(), RenderedFrames, Rate);
        // The sine loops without end, so it is released here, or it would sound on in the next
        // render.
        model->ReleaseKey(-1);
        Frames frames;
        for (std::size_t k = 0; k < RenderedFrames; ++k)
        {
            frames.left.push_back(interleaved[2 * k]);
            frames.right.push_back(interleaved[2 * k + 1]);
        }
        return frames;
    }

    // Declared before the model, so the folder is made first and removed last.
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<MainDataModel> model;
};

struct KeyCase
{
    int key;
    // Semitones above the sine's own pitch that the key should sound.
    double semitones;
};

TEST_F(KeyAuditionTest, EachKeySoundsItsDistanceFromTheZonesOriginalKeyPlusTheZonesPitch)
{
    // Below B3 the sine is A3; above, C4 and a semitone higher by the zone's Pitch (128 of 1536 an octave).
    const int multisampleId = AddMultisample(L"Sine", {{59, 57}, {127, 60, 128}});
    // The distance is key - original key + pitch / 128: 58 gives 58 - 57 = 1, and 72 gives 72 - 60
    // + 1 = 13. Keys 59 and 60 sit on either side of the zone border.
    const KeyCase cases[] = {{57, 0.0}, {45, -12.0}, {58, 1.0}, {59, 2.0}, {60, 1.0}, {64, 5.0}, {72, 13.0}};
    for (const KeyCase& keyCase : cases)
    {
        const Frames frames = RenderKey(multisampleId, keyCase.key);
        const double expected = SineFrequency * std::pow(2.0, keyCase.semitones / 12.0);
        EXPECT_NEAR(Cents(EstimateFrequency(frames.left), expected), 0.0, 1.0) << "key " << keyCase.key;
        EXPECT_EQ(frames.left, frames.right) << "key " << keyCase.key;
    }
}

TEST_F(KeyAuditionTest, AConstantPitchZoneSoundsTheSameForEveryKeyAtItsLevel)
{
    const int loud = AddMultisample(L"Loud", {{127, 60}});
    const int quiet = AddMultisample(L"Quiet", {{127, 60, -256, -6, true}});
    // Dividing by this peak cancels the sine's own amplitude of 0.5 and any gain common to both
    // renders.
    const float loudPeak = Peak(RenderKey(loud, 60).left);
    for (const int key : {30, 60, 100})
    {
        const Frames frames = RenderKey(quiet, key);
        // The zone's pitch of -256 still applies: 480 / 2^(2/12) is about 427.6 Hz for all three
        // keys.
        EXPECT_NEAR(Cents(EstimateFrequency(frames.left), SineFrequency / std::pow(2.0, 2.0 / 12.0)), 0.0,
                    1.0)
            << "key " << key;
        EXPECT_NEAR(Peak(frames.left) / loudPeak, std::pow(10.0, -6.0 / 20.0), 0.01) << "key " << key;
    }
    // Velocity scales the amplitude in proportion: 64 of 127 is about 0.504.
    EXPECT_NEAR(Peak(RenderKey(loud, 60, 64).left) / loudPeak, 64.0 / 127.0, 0.01);
}

TEST_F(KeyAuditionTest, ALayeredPairSoundsTheLeftMultisampleLeftAndItsPartnerRight)
{
    const int left = AddMultisample(L"Pad-L", {{127, 60}});
    // An octave higher than its partner, so that 480 Hz or 960 Hz in a channel tells which of the
    // two sounds there.
    const int right = AddMultisample(L"Pad-R", {{127, 60, 1536}});
    EXPECT_EQ(Tools::StereoPair::FindMultisamplePartner(model->GetSampleImage(), left), right);
    EXPECT_EQ(Tools::StereoPair::FindMultisamplePartner(model->GetSampleImage(), right), left);
    for (const int played : {left, right})
    {
        const Frames frames = RenderKey(played, 60);
        EXPECT_NEAR(Cents(EstimateFrequency(frames.left), SineFrequency), 0.0, 1.0);
        EXPECT_NEAR(Cents(EstimateFrequency(frames.right), 2.0 * SineFrequency), 0.0, 1.0);
    }
}

TEST_F(KeyAuditionTest, AKeyNoZoneReachesSoundsNothing)
{
    const int multisampleId = AddMultisample(L"Low", {{40, 40}});
    EXPECT_EQ(model->PlayKey(multisampleId, 41, 100), 0);
    // Filled with 1.0, so a peak of 0 proves that the render wrote silence over the buffer rather
    // than leaving it alone.
    std::vector<float> frames(2 * 480, 1.0f);
    model->RenderSamplePlayback(frames.data(), 480, Rate);
    EXPECT_EQ(Peak(frames), 0.0f);
}

// Chords of up to eight notes sound whole; a ninth note takes the place of the one struck first.
TEST(VoiceEngineTest, EightVoicesSoundAtOnceAndTheOldestGivesWayToANinth)
{
    VoiceEngine engine;
    // A constant 1.0 at gain 1 makes the mixed value a count of the voices sounding.
    const auto values = std::make_shared<const std::vector<float>>(std::vector<float>{1.0f, 1.0f});
    for (int key = 0; key < 9; ++key)
    {
        engine.Start({key, values, 48000.0, 48000.0, 0, false, 1.0f, 1.0f});
    }
    EXPECT_EQ(engine.GetPlayingCount(), VoiceEngine::VoiceCount);
    std::vector<float> frames(2, 0.0f);
    engine.Mix(frames.data(), 1, 48000);
    EXPECT_EQ(frames[0], 8.0f);
    // Key 0 was displaced by key 8, so releasing it leaves all eight; key 1 is still there, and
    // its release leaves seven.
    engine.Release(0);
    EXPECT_EQ(engine.GetPlayingCount(), 8u);
    engine.Release(1);
    EXPECT_EQ(engine.GetPlayingCount(), 7u);
    // Here -1 stands for every key.
    engine.Release(-1);
    EXPECT_EQ(engine.GetPlayingCount(), 0u);
}

} // namespace
} // namespace Velmora::Core::DataModels
