/*
 * Checks the two queries on sample types, channel count and bit count: known types give fixed
 * numbers, and other values throw a ComException with E_UNEXPECTED.
 */
#include <gtest/gtest.h>

#include "Orbilex/Audio/AudioSampleType.h"

namespace Orbilex::Audio
{
namespace
{

TEST(AudioSampleType, ChannelAndBitCountsOfEveryMember)
{
    struct Case
    {
        AudioSampleType type;
        std::uint32_t channels;
        std::uint32_t bits;
    };
    // The bit count is that of one channel, not of the frame: Stereo16Bit has 2 channels of 16
    // bits, so its frame takes 32.
    const Case cases[] = {
        {AudioSampleType::Monaural8Bit, 1, 8},   {AudioSampleType::Monaural16Bit, 1, 16},
        {AudioSampleType::Monaural24Bit, 1, 24}, {AudioSampleType::Monaural32Bit, 1, 32},
        {AudioSampleType::MonauralFloat, 1, 32}, {AudioSampleType::Monaural64Bit, 1, 64},
        {AudioSampleType::Stereo8Bit, 2, 8},     {AudioSampleType::Stereo16Bit, 2, 16},
        {AudioSampleType::Stereo24Bit, 2, 24},   {AudioSampleType::Stereo32Bit, 2, 32},
        {AudioSampleType::StereoFloat, 2, 32},   {AudioSampleType::Stereo64Bit, 2, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.type));
        EXPECT_EQ(GetAudioSampleChannelCount(c.type), c.channels);
        EXPECT_EQ(GetAudioSampleBitCount(c.type), c.bits);
    }
}

TEST(AudioSampleType, ValuesOutsideTheMembersAreUnexpected)
{
    for (const std::uint32_t value : {0u, 13u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        const auto type = static_cast<AudioSampleType>(value);
        // Both queries have the same signature, so one list can hold their addresses and each
        // value is tried on both.
        for (auto query : {&GetAudioSampleChannelCount, &GetAudioSampleBitCount})
        {
            try
            {
                query(type);
                // Reached only if the query returns. Unlike FAIL it does not leave the test, so
                // the remaining values are still tried.
                ADD_FAILURE() << "no exception";
            }
            catch (const Core::ComException& exception)
            {
                EXPECT_EQ(exception.GetResultCode(), Core::E_UNEXPECTED);
            }
        }
    }
}

} // namespace
} // namespace Orbilex::Audio
