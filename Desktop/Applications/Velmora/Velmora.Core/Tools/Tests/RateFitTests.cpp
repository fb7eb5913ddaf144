/*
 * Checks how sampling rates are chosen so that a set of files fits into the sample memory, and how
 * the loss at a lower rate is measured. Each file comes with a list of rates, from its own
 * downwards, and the loss in decibels at each one. The fit returns an index into that list for
 * each file, together with a plan of the bytes needed. The loss tests work on real sound, while
 * the fit tests use made-up losses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Tools/RateFit.h"
#include "Tools/RateLoss.h"

namespace Velmora::Core::Tools
{
namespace
{

// The loss of a file that keeps its own rate. Infinity equals itself, so exact comparison works,
// and it lies below every finite loss when the worst one is sought.
constexpr double None = -std::numeric_limits<double>::infinity();
constexpr std::uint64_t Memory = 16'777'212;

// A mono file of the seconds at 48 kHz whose losses at 44.1, 32 and 16 kHz are given.
RateFit::File MakeFile(const wchar_t* name, double seconds, double loss44, double loss32, double loss16)
{
    const auto points = [seconds](double rate) { return static_cast<std::uint64_t>(seconds * rate); };
    // The order gives the indices their meaning in the expected choices: 0 is 48 kHz, 1 is 44.1, 2
    // is 32 and 3 is 16 kHz.
    return {{name, points(48000.0), 1},
            {{48000.0, points(48000.0), None},
             {44100.0, points(44100.0), loss44},
             {32000.0, points(32000.0), loss32},
             {16000.0, points(16000.0), loss16}}};
}

TEST(RateFitTest, KeepsTheRatesOfASetThatFitsAsItIs)
{
    // Two minutes at 48 kHz take 5,760,000 bytes, well within the memory, so no file has to go
    // down.
    const std::vector<RateFit::File> files{MakeFile(L"a.wav", 60.0, -90.0, -70.0, -30.0),
                                           MakeFile(L"b.wav", 60.0, -80.0, -60.0, -20.0)};
    const RateFit fit(files, 0);
    EXPECT_EQ(fit.GetChoices(), (std::vector<std::size_t>{0, 0}));
    EXPECT_TRUE(fit.GetPlan().Fits());
    EXPECT_EQ(fit.GetWorstLoss(), None);
    EXPECT_EQ(fit.GetMissingByteCount(), 0u);
}

// 400 s at 48 kHz do not fit: the pad, which loses little, goes down to 32 kHz, and the cymbal, which
// would lose much, keeps its rate.
TEST(RateFitTest, LowersTheFilesThatLoseLeastAndGivesRoomBack)
{
    const std::vector<RateFit::File> files{MakeFile(L"pad.wav", 200.0, -95.0, -90.0, -60.0),
                                           MakeFile(L"cymbal.wav", 200.0, -40.0, -25.0, -10.0)};
    const RateFit fit(files, 0);
    // Both files at 48 kHz need 19,200,000 bytes. The pad at 44.1 kHz still leaves 18,420,000, too
    // many; at 32 kHz the total is 16,000,000 and fits, so it goes no lower.
    EXPECT_EQ(fit.GetChoices(), (std::vector<std::size_t>{2, 0}));
    EXPECT_TRUE(fit.GetPlan().Fits());
    EXPECT_LE(fit.GetPlan().GetTotalByteCount(), Memory);
    // The worst loss is the highest among the chosen rates. The cymbal keeps its rate and adds
    // nothing, which leaves the pad's -90.
    EXPECT_EQ(fit.GetWorstLoss(), -90.0);
    EXPECT_EQ(fit.GetPlan().GetEntries()[0].byteCount, 200u * 32000u);
}

TEST(RateFitTest, SaysHowMuchIsMissingWhenEvenTheLowestRatesDoNotFit)
{
    const std::vector<RateFit::File> files{MakeFile(L"long.wav", 600.0, -90.0, -70.0, -30.0),
                                           MakeFile(L"longer.wav", 600.0, -90.0, -70.0, -30.0)};
    const RateFit fit(files, 1000);
    EXPECT_EQ(fit.GetChoices(), (std::vector<std::size_t>{3, 3}));
    EXPECT_FALSE(fit.GetPlan().Fits());
    // The second argument takes 1000 bytes off the room. The lowest rates need 19,200,000 bytes
    // against 16,776,212, so 2,423,788 are missing.
    EXPECT_EQ(fit.GetMissingByteCount(), 2u * 600u * 16000u - (Memory - 1000u));
}

TEST(RateFitTest, OffersTheFilesOwnRateThenTheStandardOnesDownTo16Kilohertz)
{
    // The file's own rate leads even if it is not a standard one. Higher rates are left out, and a
    // rate that equals the file's own is not listed twice, as the 16 kHz file shows.
    EXPECT_EQ(RateFit::GetLadder(50000.0),
              (std::vector<double>{50000.0, 48000.0, 44100.0, 32000.0, 24000.0, 22050.0, 16000.0}));
    EXPECT_EQ(RateFit::GetLadder(16000.0), (std::vector<double>{16000.0}));
}

// A tone at 1 kHz with one at 10 kHz a hundredth of its energy: a rate of 16 kHz loses the upper one.
TEST(RateLossTest, MeasuresTheEnergyAboveTheNewNyquistFrequency)
{
    constexpr double Rate = 48000.0;
    std::vector<float> values(48000);
    for (std::size_t n = 0; n < values.size(); ++n)
    {
        const double t = static_cast<double>(n) / Rate;
        values[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * t) +
                                       0.05 * std::sin(2.0 * std::numbers::pi * 10000.0 * t));
    }
    const std::vector<std::vector<float>> channels{values};
    const RateLoss loss(channels, Rate);
    // A rate of 16 kHz keeps frequencies up to 8 kHz. The 10 kHz tone has a tenth of the
    // amplitude, so a hundredth of the energy, which is -20 dB. At 32 kHz the limit is 16 kHz and
    // both tones stay.
    EXPECT_NEAR(loss.GetDecibelsAt(16000.0), -20.0, 0.1);
    EXPECT_LT(loss.GetDecibelsAt(32000.0), -80.0);
    EXPECT_EQ(loss.GetDecibelsAt(Rate), None);
}

} // namespace
} // namespace Velmora::Core::Tools
