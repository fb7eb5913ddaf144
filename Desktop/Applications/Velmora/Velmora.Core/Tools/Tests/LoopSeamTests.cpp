#include <gtest/gtest.h>

#include <vector>

#include "LoopSounds.h"
#include "Tools/DecodedSample.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

double Seam(const std::vector<float>& sound, std::size_t loop)
{
    return LoopSeam::Score({&sound, 1}, loop, sound.size() - 1, LoopSeam::WindowPoints(LoopSounds::Rate));
}

TEST(LoopSeam, APerfectLoopScoresBestAndAJumpOutOfPhaseWorst)
{
    // Period 100: a loop of 30 whole periods repeats the sound exactly, a half period more jumps into the
    // opposite phase, a quarter period into the quadrature.
    const std::vector<float> tone = LoopSounds::Tone(100.0, 6000);
    EXPECT_EQ(Seam(tone, 6000 - 3000), LoopSeam::PerfectDecibels);
    EXPECT_GT(Seam(tone, 6000 - 3050), 2.0);
    const double quarter = Seam(tone, 6000 - 3025);
    EXPECT_GT(quarter, -3.0);
    EXPECT_LT(quarter, 1.0);
    // Silence loops without a seam.
    EXPECT_EQ(Seam(std::vector<float>(500, 0.0f), 100), LoopSeam::PerfectDecibels);
}

TEST(LoopSeam, AStoredLoopOfWholePeriodsScoresWellBelowAClickWithAnyCoefficients)
{
    // 41 periods of A4 end a quarter of a point from a whole number of points; the 8-bit data and the
    // emphasis filter add their noise.
    const double period = 48000.0 / 440.0;
    for (const auto& [coefficient1, coefficient2] : {std::pair<std::int16_t, std::int16_t>{0, 0}, {14746, 0},
                                                     {16384, -8192}})
    {
        SampleImage image;
        LoopSounds::Store(image, LoopSounds::Tone(period, 9600),
                          static_cast<std::uint32_t>(9600 - std::lround(41 * period)), coefficient1, coefficient2);
        const double seam = LoopSeam::OfSample(image, 0).value();
        EXPECT_LT(seam, -25.0) << coefficient1 << ", " << coefficient2;
        EXPECT_GT(seam, LoopSeam::PerfectDecibels) << coefficient1 << ", " << coefficient2;
    }
}

TEST(LoopSeam, ALoopAtTheFirstPointLeadsFromSilenceAndBothSidesCount)
{
    // Before the start the decoder rests at 0, so the end must lead into the start from silence.
    const std::vector<float> tone = LoopSounds::Tone(100.0, 3000);
    EXPECT_NEAR(Seam(tone, 0), 0.0, 0.5);
    // A pair whose right side jumps out of phase is no seamless pair, whatever its left side does.
    const std::vector<std::vector<float>> sides{tone, LoopSounds::Tone(97.0, 3000)};
    const double pair = LoopSeam::Score(sides, 1000, 2999, 240);
    EXPECT_GT(pair, -3.0);
    EXPECT_EQ(LoopSeam::Score({&sides[0], 1}, 1000, 2999, 240), LoopSeam::PerfectDecibels);
}

} // namespace
} // namespace Velmora::Core::Tools
