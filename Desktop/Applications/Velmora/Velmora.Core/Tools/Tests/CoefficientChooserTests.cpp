/*
 * Checks the coefficient pair that CoefficientChooser picks for sounds handed over as one vector
 * of floats per channel. Synthetic instruments are encoded with the chosen pair and with the plain
 * pair 0,0, and the reported decibels are held against separate measurements of the same sound.
 * The remaining tests cover two channels chosen for together and silence, where there is no level
 * to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"
#include "TestSupport/EmphasisGrid.h"
#include "TestSupport/InstrumentSounds.h"
#include "Tools/CoefficientChooser.h"
#include "Tools/EmphasisStability.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using TestSupport::InstrumentSounds;

using TestSupport::MeasureBestOfGrid;
using TestSupport::MeasureWhole;

// Short sounds are measured whole, so the choice is compared with the grid on the very sound it stores.
TEST(CoefficientChooserTest, ChoosesADecodablePairNoWorseThanPlainAndCloseToTheGridsBest)
{
    constexpr double Rate = 16000.0;
    // The chooser and the measuring helpers share this image, which is what lets their decibels
    // agree to 1e-9.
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
        // The bound is one-sided: the choice may beat the grid by any amount but may fall at most
        // 0.3 dB behind it.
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
    // With no signal no pair can measure better than another, so the result must stay at 0,0.
    const std::vector<std::vector<float>> silence{std::vector<float>(5000, 0.0f)};
    const auto choice = CoefficientChooser(codec).Choose(silence);
    EXPECT_EQ(choice.coefficient1, 0);
    EXPECT_EQ(choice.coefficient2, 0);
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(choice.decibels));
}

} // namespace
} // namespace Velmora::Core::Tools
