#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"
#include "DataModels/SignalToNoise.h"
#include "TestSupport/InstrumentSounds.h"
#include "Tools/CoefficientChooser.h"
#include "Tools/EmphasisStability.h"
#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using TestSupport::InstrumentSounds;

double MeasureWhole(const SampleImage& codec, const std::vector<float>& values, std::int16_t c1,
                    std::int16_t c2)
{
    std::vector<std::uint8_t> bytes(values.size());
    codec.EncodeSampleData(c1, c2, values.begin(), values.end(), bytes.begin());
    DataModels::SignalToNoise signalToNoise(values);
    codec.DecodeSampleData(c1, c2, bytes.begin(), bytes.end(), signalToNoise.GetWriter());
    return signalToNoise.GetDecibels();
}

// The best of a 33 × 33 grid over the pairs that decode: c1 from -2 to 2, c2 from -1 to 1.
double MeasureBestOfGrid(const SampleImage& codec, const std::vector<float>& values)
{
    double best = -1e9;
    for (int i = 0; i <= 32; ++i)
    {
        for (int j = 0; j <= 32; ++j)
        {
            const auto c1 = ViewModels::ToStoredFilterCoefficient(-2.0 + i / 8.0);
            const auto c2 = ViewModels::ToStoredFilterCoefficient(-1.0 + j / 16.0);
            if (!EmphasisStability::FindProblem(c1, c2))
            {
                best = std::max(best, MeasureWhole(codec, values, c1, c2));
            }
        }
    }
    return best;
}

// Short sounds are measured whole, so the choice is compared with the grid on the very sound it stores.
TEST(CoefficientChooserTest, ChoosesADecodablePairNoWorseThanPlainAndCloseToTheGridsBest)
{
    constexpr double Rate = 16000.0;
    const SampleImage codec;
    const struct
    {
        const char* name;
        std::vector<float> values;
    } cases[] = {
        {"piano", InstrumentSounds::MakePiano(220.0, 0.5, Rate)},
        {"bass", InstrumentSounds::MakeBass(55.0, 0.5, Rate)},
        {"drums", InstrumentSounds::MakeDrums(0.5, Rate)},
        {"speech", InstrumentSounds::MakeSpeech(0.5, Rate)},
    };
    for (const auto& sound : cases)
    {
        SCOPED_TRACE(sound.name);
        const std::vector<std::vector<float>> channels{sound.values};
        const auto choice = CoefficientChooser(codec).Choose(channels);
        EXPECT_FALSE(EmphasisStability::FindProblem(choice.coefficient1, choice.coefficient2));
        const double chosen = MeasureWhole(codec, sound.values, choice.coefficient1, choice.coefficient2);
        EXPECT_NEAR(choice.decibels, chosen, 1e-9);
        EXPECT_NEAR(choice.plainDecibels, MeasureWhole(codec, sound.values, 0, 0), 1e-9);
        EXPECT_GE(chosen, choice.plainDecibels);
        EXPECT_GE(chosen, MeasureBestOfGrid(codec, sound.values) - 0.3);
    }
}

// The tones gain much from the filter; a stereo file's two sides get one pair, measured together.
TEST(CoefficientChooserTest, GainsOnTonesAndChoosesOnePairForBothSides)
{
    const SampleImage codec;
    const std::vector<std::vector<float>> sides{InstrumentSounds::MakePiano(220.0, 0.4, 22050.0),
                                                InstrumentSounds::MakePad(261.63, 0.4, 22050.0)};
    const auto choice = CoefficientChooser(codec).Choose(sides);
    EXPECT_GT(choice.decibels - choice.plainDecibels, 3.0);
    EXPECT_GT(choice.coefficient1, 0);
}

TEST(CoefficientChooserTest, KeepsThePlainPairForSilence)
{
    const SampleImage codec;
    const std::vector<std::vector<float>> silence{std::vector<float>(5000, 0.0f)};
    const auto choice = CoefficientChooser(codec).Choose(silence);
    EXPECT_EQ(choice.coefficient1, 0);
    EXPECT_EQ(choice.coefficient2, 0);
    EXPECT_TRUE(std::isnan(choice.decibels));
}

} // namespace
} // namespace Velmora::Core::Tools
