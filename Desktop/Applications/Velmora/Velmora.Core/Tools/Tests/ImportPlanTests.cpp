/*
 * Checks the sum that ImportPlan does before files are added: the sample points and channels of
 * each file become a byte count, and the total is held against what the current size leaves of
 * 16,777,212 bytes. Files that cannot be added get a problem text instead of bytes, and one such
 * file is enough to make Fits false.
 */
#include <gtest/gtest.h>

#include "Tools/ImportPlan.h"

namespace Velmora::Core::Tools
{
namespace
{

TEST(ImportPlan, CountsOneBytePerPointAndTwoSamplesForStereo)
{
    const ImportPlan::File files[] = {{L"Kick.wav", 1000, 1}, {L"Pad.wav", 48000, 2}};
    const ImportPlan plan(files, 500);
    ASSERT_EQ(plan.GetEntries().size(), 2u);
    EXPECT_EQ(plan.GetEntries()[0].sampleCount, 1);
    EXPECT_EQ(plan.GetEntries()[0].byteCount, 1000u);
    EXPECT_EQ(plan.GetEntries()[1].sampleCount, 2);
    EXPECT_EQ(plan.GetEntries()[1].byteCount, 96000u);
    EXPECT_EQ(plan.GetTotalByteCount(), 97000u);
    EXPECT_EQ(plan.GetFreeByteCount(), 16'777'212u - 500u);
    EXPECT_TRUE(plan.Fits());
}

TEST(ImportPlan, FitsExactlyUpToTheLastFreeByte)
{
    // Both channels count: 12 + 2 * 8,388,600 is exactly 16,777,212 and fits, while 11 + 2 *
    // 8,388,601 is one byte more and does not.
    const struct
    {
        std::uint64_t actualSize;
        std::uint64_t points;
        int channels;
        bool fits;
    } cases[] = {
        {0, 16'777'212, 1, true},    {0, 16'777'213, 1, false}, {100, 16'777'112, 1, true},
        {100, 16'777'113, 1, false}, {12, 8'388'600, 2, true},  {11, 8'388'601, 2, false},
        {16'777'212, 1, 1, false},   {20'000'000, 1, 1, false}, {0, 8'388'607, 2, false},
    };
    for (const auto& testCase : cases)
    {
        const ImportPlan::File files[] = {{L"a.wav", testCase.points, testCase.channels}};
        EXPECT_EQ(ImportPlan(files, testCase.actualSize).Fits(), testCase.fits)
            << testCase.actualSize << " " << testCase.points << " " << testCase.channels;
    }
    const ImportPlan::File none[] = {{L"a.wav", 1, 1}};
    // The subtraction is held at 0; unsigned, it would otherwise wrap round to a huge free size.
    EXPECT_EQ(ImportPlan(none, 20'000'000).GetFreeByteCount(), 0u) << "a damaged size leaves nothing free";
}

TEST(ImportPlan, FilesThatCannotBeAddedSpoilThePlanAndCountNoBytes)
{
    const ImportPlan::File files[] = {
        {L"empty.wav", 0, 1},
        {L"quad.wav", 100, 4},
        {L"pipe.wav", 0x7FFFF000ull / 2, 1},
        {L"bad.wav", 0, 0, L"Catastrophic failure (0x8000FFFF)"},
        {L"ok.wav", 10, 1},
    };
    const ImportPlan plan(files, 0);
    EXPECT_EQ(plan.GetEntries()[0].problem, L"no sample points");
    EXPECT_EQ(plan.GetEntries()[1].problem, L"4 channels: only mono and stereo files can be added");
    EXPECT_EQ(plan.GetEntries()[2].problem, L"longer than the whole sample memory");
    // This file has no points and no channels either, but the error it came with takes precedence
    // over the plan's own texts.
    EXPECT_EQ(plan.GetEntries()[3].problem, L"Catastrophic failure (0x8000FFFF)");
    EXPECT_TRUE(plan.GetEntries()[4].problem.empty());
    for (int entry = 0; entry < 4; ++entry)
    {
        EXPECT_EQ(plan.GetEntries()[entry].byteCount, 0u);
        EXPECT_EQ(plan.GetEntries()[entry].sampleCount, 0);
    }
    EXPECT_EQ(plan.GetTotalByteCount(), 10u);
    // The 10 bytes of the good file would fit easily, so it is the problems that make the plan
    // fail.
    EXPECT_FALSE(plan.Fits());
}

TEST(ImportPlan, NoFilesFit)
{
    // Nothing to add needs 0 bytes, which fits even when 0 are free.
    EXPECT_TRUE(ImportPlan({}, 16'777'212).Fits());
}

} // namespace
} // namespace Velmora::Core::Tools
