/*
 * Checks the search for loop points on tones of known period, on noise and within a limited
 * stretch. A search gives the bounds, the shortest length and the sampling rate; the result holds
 * the detected period, if there is one, and candidates with the best seam first. Lower decibels
 * mean a better seam, so the tests put upper limits on tones and a lower limit on noise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LoopSounds.h"
#include "Tools/LoopFinder.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Core::Tools
{
namespace
{

// Leaves out the first fifth of the sound, which the tone test relies on when it checks where
// loops start. The last point is inclusive, and 4800 points are 100 ms at this rate.
LoopFinder::Search WholeSound(const std::vector<float>& sound)
{
    LoopFinder::Search search;
    search.first = sound.size() / 5;
    search.last = sound.size() - 1;
    search.minimumLength = 4800;
    search.samplingRate = LoopSounds::Rate;
    return search;
}

// How far the length lies from the nearest whole number of periods.
double DistanceFromWholePeriods(std::size_t length, double period)
{
    const double periods = static_cast<double>(length) / period;
    // Turns the fraction of a period back into points. A length of 4810 with a period of 100 is
    // 48.1 periods, so it lies 10 points off.
    return std::abs(periods - std::round(periods)) * period;
}

TEST(LoopFinder, FindsLoopsOfWholePeriodsOnTonesWithKnownPeriods)
{
    // Periods that fall between points (A4, C4 and a low E at 48 kHz) and one that does not.
    const struct
    {
        double period;
        double halfLife;
    } tones[] = {{48000.0 / 440.0, 0.0}, {48000.0 / 261.6256, 0.0}, {48000.0 / 41.2034, 0.0}, {100.0, 0.0},
                 // A decaying harmonic tone: halving every second.
                 {48000.0 / 220.0, 48000.0}};
    for (const auto& tone : tones)
    {
        const std::vector<float> sound = LoopSounds::Tone(tone.period, 96000, tone.halfLife);
        const LoopFinder::Result result = LoopFinder::Find({&sound, 1}, WholeSound(sound));
        // The period is optional and is dereferenced next, so a missing one must end the test
        // here.
        ASSERT_TRUE(result.period) << tone.period;
        EXPECT_NEAR(*result.period, tone.period, 0.01);
        ASSERT_FALSE(result.candidates.empty());
        for (const LoopFinder::Candidate& candidate : result.candidates)
        {
            // Loops have whole lengths while most of these periods do not, 109.09 points for A4
            // for example, so an exact match cannot be asked for.
            EXPECT_LE(DistanceFromWholePeriods(candidate.GetLength(), tone.period), 1.0)
                << "period " << tone.period << ", length " << candidate.GetLength();
            EXPECT_GE(candidate.GetLength(), 4800u);
            EXPECT_GE(candidate.loop, sound.size() / 5);
        }
        // The decaying tone gets a looser limit: over the shortest loop of 4800 points its level
        // falls by about 7 percent, so its two ends cannot match fully.
        EXPECT_LT(result.candidates.front().decibels, tone.halfLife > 0.0 ? -25.0 : -40.0) << tone.period;
        EXPECT_LE(result.candidates.front().decibels, result.candidates.back().decibels);
    }
}

TEST(LoopFinder, OnNoiseFindsNoFundamentalAndNoSeamlessLoop)
{
    const std::vector<float> noise = LoopSounds::Noise(48000);
    const LoopFinder::Result result = LoopFinder::Find({&noise, 1}, WholeSound(noise));
    EXPECT_FALSE(result.period);
    // Candidates are expected even without a period. Noise therefore yields a best loop that still
    // clicks, not an empty list.
    ASSERT_FALSE(result.candidates.empty());
    EXPECT_GT(result.candidates.front().decibels, LoopSeam::DefaultClickDecibels);
}

TEST(LoopFinder, KeepsTheLoopNearThePointAndWithinTheStretchAsked)
{
    const std::vector<float> sound = LoopSounds::Tone(48000.0 / 330.0, 96000);
    LoopFinder::Search search = WholeSound(sound);
    search.first = 30000;
    search.last = 70000;
    search.near = 40000;
    search.count = 3;
    const LoopFinder::Result result = LoopFinder::Find({&sound, 1}, search);
    ASSERT_EQ(result.candidates.size(), 3u);
    for (const LoopFinder::Candidate& candidate : result.candidates)
    {
        // Within 20 ms of the point asked for.
        EXPECT_NEAR(static_cast<double>(candidate.loop), 40000.0, 960.0);
        EXPECT_LE(candidate.end, 70000u);
        EXPECT_LT(candidate.decibels, -40.0);
    }
    // A stretch shorter than the shortest loop holds none.
    search.last = search.first + search.minimumLength - 2;
    // The stretch now runs from 30000 to 34798, which is 4799 points, one too few. The wanted
    // point at 40000 lies outside it and is cleared, so the empty result comes from the length
    // alone.
    search.near.reset();
    EXPECT_TRUE(LoopFinder::Find({&sound, 1}, search).candidates.empty());
}

} // namespace
} // namespace Velmora::Core::Tools
