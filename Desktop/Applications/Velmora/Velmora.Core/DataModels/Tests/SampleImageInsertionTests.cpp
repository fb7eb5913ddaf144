/*
 * Checks how samples are added to an image and how the data area is compacted after samples have
 * gone. Insertion tests start from small images and follow each address of a record as it moves
 * onto the data appended for it. Optimization is checked on small cases worked out by hand and
 * against a slow reference that closes one gap after another, run on fragmented images built twice
 * from the same seed. Further tests cover the refusal of input that does not fit and what a
 * failure leaves changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Sample = SampleImage::Sample;

using AddressGetter = std::uint32_t (Sample::*)() const;
using AddressSetter = bool (Sample::*)(std::uint32_t);
// Pairs each getter with its setter, so that the reference below can treat the eight offsets in
// one loop. A pair that mixed two offsets would corrupt the reference and not the code under test.
const std::pair<AddressGetter, AddressSetter> Offsets[] = {
    {&Sample::GetOffset1Address, &Sample::SetOffset1Address},
    {&Sample::GetOffset2Address, &Sample::SetOffset2Address},
    {&Sample::GetOffset3Address, &Sample::SetOffset3Address},
    {&Sample::GetOffset4Address, &Sample::SetOffset4Address},
    {&Sample::GetOffset5Address, &Sample::SetOffset5Address},
    {&Sample::GetOffset6Address, &Sample::SetOffset6Address},
    {&Sample::GetOffset7Address, &Sample::SetOffset7Address},
    {&Sample::GetOffset8Address, &Sample::SetOffset8Address},
};

// A record from 1000 to 1099 with its loop and offsets inside, offset 3 beyond the end.
Sample SampleAt1000()
{
    // Offset 3 is 5000, far above the end 1099, so that moving the record has to bring it into
    // range.
    return Sample(0, 0, false, false, false, 0, 0, 1000, 1010, 1050, 1099, 1020, 5000, 1040, 1050, 1060, 1070,
                  1080, 0, 0, L"moved");
}

void AppendBytes(SampleImage& image, std::uint32_t length)
{
    ImageFixture::AddSample(image, L"filler", length, 0x7F);
}

TEST(SampleImageInsertion, IntoAnEmptyImage)
{
    SampleImage image;
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // Runs from 1 to 100 without a zero, so the zero checked at position 100 shows that
        // nothing was written past the data.
        data[i] = static_cast<std::uint8_t>(i + 1);
    }
    Sample sample;
    // The start of a new record is 0, so the end 99 makes it 100 bytes long, which has to match
    // the data passed in.
    sample.SetEndAddress(99);
    image.InsertSample(sample, data.begin(), data.end(), 0);
    const Sample& inserted = *image.GetSamples()[0];
    EXPECT_EQ(inserted.GetStartAddress(), 0u);
    EXPECT_EQ(inserted.GetEndAddress(), 99u);
    EXPECT_EQ(inserted.GetBufferAddress(), 0u);
    EXPECT_EQ(inserted.GetBufferSize(), 200u);
    EXPECT_EQ(image.GetActualSampleDataSize(), 100u);
    EXPECT_EQ(image.GetMetaImageHeader().GetSampleCount(), 1u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.GetSampleData().begin()));
    EXPECT_EQ(image.GetSampleData()[100], 0);
}

TEST(SampleImageInsertion, ARecordIsMovedOntoTheAppendedData)
{
    SampleImage image;
    // The filler takes 0 to 499, so the record from 1000 to 1099 has to land on 500 to 599 and its
    // addresses drop by 500.
    AppendBytes(image, 500);
    const Sample sample = SampleAt1000();
    const std::vector<std::uint8_t> before = ImageBytes::Of(sample);
    const std::vector<std::uint8_t> data(100, 0x42);
    image.InsertSample(sample, data.begin(), data.end(), 1);
    // The caller's record must stay as it was; only the copy held by the image is moved.
    EXPECT_EQ(ImageBytes::Of(sample), before);

    const Sample& moved = *image.GetSamples()[1];
    EXPECT_EQ(moved.GetStartAddress(), 500u);
    EXPECT_EQ(moved.GetOffset1Address(), 510u);
    EXPECT_EQ(moved.GetLoopAddress(), 550u);
    EXPECT_EQ(moved.GetEndAddress(), 599u);
    EXPECT_EQ(moved.GetOffset2Address(), 520u);
    // Moved by the same distance it would be 4500, so it is held at the new end, 599.
    EXPECT_EQ(moved.GetOffset3Address(), 599u);
    EXPECT_EQ(moved.GetOffset8Address(), 580u);
    EXPECT_EQ(moved.GetUnknown4(), 1000u);
    EXPECT_EQ(moved.GetUnknown5(), 1000u);
    // Buffer values count two for each byte of sample data: 500 bytes before it give 1000, and its
    // own 100 bytes give 200.
    EXPECT_EQ(moved.GetBufferAddress(), 1000u);
    EXPECT_EQ(moved.GetBufferSize(), 200u);
    // Byte 11 is the top byte of the start word at bytes 8 to 11, where a newly set start has the
    // tag 0x83.
    EXPECT_EQ(ImageBytes::Of(moved)[11], 0x83);
    EXPECT_EQ(image.GetActualSampleDataSize(), 600u);
    EXPECT_EQ(image.GetSampleData()[599], 0x42);

    // Upwards the same distances hold.
    const Sample low(0, 0, false, false, false, 0, 0, 0, 3, 5, 9, 4, 4, 4, 4, 4, 4, 9, 0, 0, L"low");
    const std::vector<std::uint8_t> ten(10, 0x43);
    // Position 0 applies to the list only. The data still goes to the end, at 600, so this record
    // moves up by 600.
    image.InsertSample(low, ten.begin(), ten.end(), 0);
    const Sample& raised = *image.GetSamples()[0];
    EXPECT_EQ(raised.GetStartAddress(), 600u);
    EXPECT_EQ(raised.GetOffset1Address(), 603u);
    EXPECT_EQ(raised.GetLoopAddress(), 605u);
    EXPECT_EQ(raised.GetOffset8Address(), 609u);
    EXPECT_EQ(raised.GetEndAddress(), 609u);
}

TEST(SampleImageInsertion, ChecksReportTheHeaderFile)
{
    SampleImage image;
    AppendBytes(image, 1000);
    // A record ending at this address is one byte longer than the room left. The data has that
    // length too, so only the check for room can fail in the first case.
    const std::uint32_t room = SampleImage::DataAreaSize - 1000;
    std::vector<std::uint8_t> data(room + 1, 0x11);
    Sample sample;
    sample.SetEndAddress(room);
    ExpectFailure([&] { image.InsertSample(sample, data.begin(), data.end(), 1); }, E_FAIL, L"SampleImage.h",
                  407);
    // The record is now 10 bytes long, so 11 bytes and an empty range both fail the length check.
    sample.SetEndAddress(9);
    ExpectFailure([&] { image.InsertSample(sample, data.begin(), data.begin() + 11, 1); }, E_FAIL,
                  L"SampleImage.h", 408);
    ExpectFailure([&] { image.InsertSample(sample, data.begin(), data.begin(), 1); }, E_FAIL,
                  L"SampleImage.h", 408);
    // With one sample in the list, the positions allowed are 0 and 1. The data has the right 10
    // bytes here, so the earlier checks pass.
    ExpectOutOfRange([&] { image.InsertSample(sample, data.begin(), data.begin() + 10, 2); }, L"2", L"0",
                     L"1", L"SampleImage.h", 409);
    EXPECT_EQ(image.GetSamples().size(), 1u);
    EXPECT_EQ(image.GetActualSampleDataSize(), 1000u);
    EXPECT_EQ(image.GetSampleData()[1000], 0);

    // Exactly the room left fits.
    sample.SetEndAddress(room - 1);
    // Leaving out the last byte gives exactly the room left. The sample then ends at 1000 + room -
    // 1, the last address of the data area, and the trailer right behind it must be untouched.
    image.InsertSample(sample, data.begin(), data.end() - 1, 1);
    EXPECT_EQ(image.GetActualSampleDataSize(), SampleImage::DataAreaSize);
    EXPECT_EQ(image.GetSamples()[1]->GetEndAddress(), SampleImage::AddressLimit);
    EXPECT_TRUE(std::equal(SampleImage::Trailer.begin(), SampleImage::Trailer.end(),
                           image.GetSampleData().end() - 4));
}

TEST(SampleImageInsertion, IndicesKeepPointingAtTheirSamples)
{
    SampleImage image;
    ImageFixture::Build(image);
    const std::vector<std::uint8_t> data(5, 0x21);
    Sample sample;
    sample.SetEndAddress(4);
    image.InsertSample(sample, data.begin(), data.end(), 0);
    // The new sample at the front has an empty name. Ids of real samples go up by one to follow
    // their samples, while -1, which names none, stays.
    EXPECT_EQ(ImageFixture::Describe(image),
              "A:3+2,B:0+3,C:5+1 | 10:1 20:4 30:-1 40:3 50:4 60:1 | ,s0,s1,s2,s3 | 3 6 5");
    // The four samples already there hold 10 + 20 + 30 + 40 = 100 bytes, counted twice each as
    // buffer size, although the new record stands first in the list.
    EXPECT_EQ(image.GetSamples()[0]->GetBufferAddress(), 200u);
}

// Closes the gaps one at a time, as the operation is defined: each gap moves the rest of the data
// area down, and every record from the gap on moves by the gap.
std::uint32_t OptimizeOneGapAtATime(SampleImage& image)
{
    std::vector<Sample*> sorted;
    for (const auto& sample : image.GetSamples())
    {
        sorted.push_back(sample.get());
    }
    // Stable, so samples with the same start keep their order in the list, which decides their
    // buffer addresses. Moving all the later records by one gap never changes this order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sample* a, const Sample* b)
                     { return a->GetStartAddress() < b->GetStartAddress(); });
    std::uint8_t* data = image.GetSampleData().data();
    std::uint32_t used = 0;
    std::uint32_t bufferAddress = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        Sample& record = *sorted[i];
        // Everything below "used" belongs to records already handled, so the bytes from there to
        // this start belong to no record. Later records start no lower, and subtracting the gap
        // cannot take their start below "used".
        if (used < record.GetStartAddress())
        {
            const std::uint32_t gap = record.GetStartAddress() - used;
            // Source and destination overlap when the gap is smaller than the rest, which memmove
            // allows and memcpy does not.
            std::memmove(data + used, data + record.GetStartAddress(),
                         SampleImage::DataAreaSize - record.GetStartAddress());
            for (std::size_t j = i; j < sorted.size(); ++j)
            {
                Sample& later = *sorted[j];
                // Writes each offset back through its setter while the record is still in its old
                // place, because a raw word may hold an address outside the record. The gap is
                // subtracted only after that.
                for (const auto& [get, set] : Offsets)
                {
                    (later.*set)((later.*get)());
                }
                // The start moves down first and the end last, so the range spans both places in
                // between. For 1000 to 1099 and a gap of 500 it is 500 to 1099 while the loop and
                // the offsets move; with the end first, 599 would lie below the start.
                later.SetStartAddress(later.GetStartAddress() - gap);
                later.SetLoopAddress(later.GetLoopAddress() - gap);
                for (const auto& [get, set] : Offsets)
                {
                    (later.*set)((later.*get)() - gap);
                }
                later.SetEndAddress(later.GetEndAddress() - gap);
            }
        }
        // Buffer addresses follow the order of the starts, one buffer after another, even for
        // samples that share their data.
        record.SetBufferAddress(bufferAddress);
        // The maximum matters for nested samples: after one that ends at 99, another from 20 to 49
        // must leave "used" at 100.
        used = std::max(used, record.GetEndAddress() + 1);
        bufferAddress += record.GetBufferSize();
    }
    // Clears what the moves left behind and stops at the end of the data area, so the trailer
    // stays.
    std::memset(data + used, 0, SampleImage::DataAreaSize - used);
    return used;
}

void ExpectSameImage(const SampleImage& actual, const SampleImage& expected)
{
    // Has to stop here when the counts differ, as the loop uses the same position in both lists.
    ASSERT_EQ(actual.GetSamples().size(), expected.GetSamples().size());
    for (std::size_t i = 0; i < actual.GetSamples().size(); ++i)
    {
        EXPECT_EQ(ImageBytes::Of(*actual.GetSamples()[i]), ImageBytes::Of(*expected.GetSamples()[i]))
            << "sample " << i;
    }
    EXPECT_TRUE(actual.GetSampleData() == expected.GetSampleData());
}

TEST(SampleImageOptimization, ClosesTheGapOfARemovedSample)
{
    SampleImage image;
    for (int s = 0; s < 3; ++s)
    {
        ImageFixture::AddSample(image, L"s", 100, static_cast<std::uint8_t>(s + 1));
    }
    // Leaves 100 to 199 unused, so the third sample has to move from 200 to 100 with its bytes of
    // value 3.
    image.RemoveSample(1);
    image.OptimizeSamples();
    const auto& samples = image.GetSamples();
    EXPECT_EQ(samples[1]->GetStartAddress(), 100u);
    EXPECT_EQ(samples[1]->GetEndAddress(), 199u);
    EXPECT_EQ(samples[1]->GetBufferAddress(), samples[0]->GetBufferSize());
    EXPECT_EQ(image.GetActualSampleDataSize(), 200u);
    const auto& data = image.GetSampleData();
    EXPECT_EQ(data[99], 1);
    EXPECT_EQ(data[100], 3);
    EXPECT_EQ(data[199], 3);
    // The last four bytes are the trailer and are left out of the check for zeros.
    EXPECT_TRUE(std::all_of(data.begin() + 200, data.end() - 4, [](std::uint8_t byte) { return byte == 0; }));
}

TEST(SampleImageOptimization, CopiesStillShareTheirSourcesData)
{
    SampleImage image;
    for (int s = 0; s < 3; ++s)
    {
        ImageFixture::AddSample(image, L"s", 50, static_cast<std::uint8_t>(s + 1));
    }
    // Puts a copy of the last sample at the front. Removing position 1 twice then takes out the
    // first two originals, which leaves two records on the data from 100 to 149.
    image.CopySample(2, 0);
    image.RemoveSample(1);
    image.RemoveSample(1);
    image.OptimizeSamples();
    const auto& samples = image.GetSamples();
    EXPECT_EQ(samples[0]->GetStartAddress(), samples[1]->GetStartAddress());
    EXPECT_EQ(samples[0]->GetEndAddress(), samples[1]->GetEndAddress());
    EXPECT_EQ(samples[0]->GetStartAddress(), 0u);
    EXPECT_EQ(image.GetSampleData()[0], 3);
    EXPECT_EQ(image.GetActualSampleDataSize(), 50u);
}

TEST(SampleImageOptimization, WithoutGapsOnlyTheBufferAddressesChange)
{
    SampleImage image;
    ImageFixture::Build(image);
    for (const auto& sample : image.GetSamples())
    {
        // A value that cannot be right for these samples, so the check below proves that each
        // buffer address was written anew.
        sample->SetBufferAddress(7777);
    }
    image.OptimizeSamples();
    std::uint32_t expected = 0;
    for (std::uint32_t s = 0; s < 4; ++s)
    {
        const Sample& sample = *image.GetSamples()[s];
        // The samples are 10, 20, 30 and 40 bytes long, so they start at 0, 10, 30 and 60; for s =
        // 3 the formula gives 10 * 3 * 4 / 2 = 60.
        EXPECT_EQ(sample.GetStartAddress(), 10 * s * (s + 1) / 2);
        EXPECT_EQ(sample.GetBufferAddress(), expected);
        expected += sample.GetBufferSize();
    }
}

// An image whose samples leave gaps, overlap, nest, share their start and hold offsets and loops
// outside their range, built the same way for the same seed.
void BuildFragmentedImage(SampleImage& image, unsigned seed)
{
    // All choices come from this one generator, so an extra draw anywhere changes every step after
    // it.
    std::mt19937 random(seed);
    for (int s = 0; s < 40; ++s)
    {
        std::vector<std::uint8_t> data(1 + random() % 3000);
        for (auto& byte : data)
        {
            byte = static_cast<std::uint8_t>(random());
        }
        Sample sample;
        sample.SetEndAddress(static_cast<std::uint32_t>(data.size() - 1));
        sample.SetLoopAddress(static_cast<std::uint32_t>(random() % data.size()));
        image.InsertSample(sample, data.begin(), data.end(), s);
    }
    for (int step = 0; step < 60; ++step)
    {
        const int count = static_cast<int>(image.GetSamples().size());
        Sample& sample = *image.GetSamples()[random() % count];
        switch (random() % 5)
        {
        case 0:
            image.RemoveSample(static_cast<int>(random() % count));
            break;
        case 1:
            image.CopySample(static_cast<int>(random() % count), static_cast<int>(random() % count));
            break;
        case 2:
            // The bytes passed over by a raised start may belong to no sample any more, which
            // leaves a gap in front of it.
            sample.SetStartAddress(sample.GetStartAddress() + random() % 500);
            break;
        case 3:
        {
            const Sample& other = *image.GetSamples()[random() % count];
            // Takes over the range of another sample, so that two records share a start and the
            // sample's former data may fall unused.
            sample.SetEndAddress(other.GetEndAddress());
            sample.SetStartAddress(other.GetStartAddress());
            break;
        }
        default:
            // Raw words beyond the end, as a file may hold them: offset 4 and the loop.
            std::memcpy(reinterpret_cast<std::uint8_t*>(&sample) + 40, "\xFF\xFF\x00\x03", 4);
            // Copied past the setters, so the word stays as given: 0x0300FFFF in little-endian
            // order, address 65535 under the tag 0x03.
            std::memcpy(reinterpret_cast<std::uint8_t*>(&sample) + 16, "\xFF\xFF\x00\x03", 4);
            break;
        }
    }
}

TEST(SampleImageOptimization, EqualsClosingTheGapsOneAtATime)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(seed);
        SampleImage fast;
        SampleImage oneByOne;
        BuildFragmentedImage(fast, seed);
        BuildFragmentedImage(oneByOne, seed);
        // Compacting is defined for a valid image only, so a seed that gave an inconsistent one
        // would prove nothing.
        ASSERT_EQ(fast.CheckConsistency(), L"");
        const std::uint32_t usedBefore = fast.GetActualSampleDataSize();
        fast.OptimizeSamples();
        const std::uint32_t used = OptimizeOneGapAtATime(oneByOne);
        ExpectSameImage(fast, oneByOne);
        EXPECT_EQ(fast.GetActualSampleDataSize(), used);
        // Makes sure that the image really had gaps; without any, the comparison would pass with
        // little work done.
        EXPECT_LT(used, usedBefore);
    }
}

TEST(SampleImageOptimization, ALoopOrOffsetBeyondTheDataAreaIsClampedIntoTheSample)
{
    SampleImage image;
    AppendBytes(image, 100);
    AppendBytes(image, 100);
    // Raw words of the highest address, as a damaged file may hold them: the loop and offset 5.
    Sample& sample = *image.GetSamples()[1];
    std::memcpy(reinterpret_cast<std::uint8_t*>(&sample) + 16, "\xFF\xFF\xFF\x03", 4);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&sample) + 44, "\xFF\xFF\xFF\x03", 4);
    // The list holds its records by pointer, so the reference taken above still names the same
    // sample, now at position 0.
    image.RemoveSample(0);
    image.OptimizeSamples();
    EXPECT_EQ(sample.GetStartAddress(), 0u);
    EXPECT_EQ(sample.GetEndAddress(), 99u);
    // The sample moves from 100-199 to 0-99, and an address of 0xFFFFFF ends up at its last byte.
    EXPECT_EQ(sample.GetLoopAddress(), 99u);
    EXPECT_EQ(sample.GetOffset5Address(), 99u);
}

TEST(SampleImageOptimization, AForeignTrailerFailsAfterCompacting)
{
    const TestSupport::TemporaryFolder folder;
    std::vector<std::uint8_t> data = ImageBytes::EmptySampleData();
    data.back() = 0x07;
    data[500] = 0x55;
    ImageBytes meta;
    // One sample of a single byte at 0x1F4 = 500, where the marker 0x55 lies. The record stops
    // after the end word, and the loader fills in the rest from a new record.
    meta.Header(0, 0, 1).U32(0).U32(0).U32(0x830001F4).U32(0x030001F4).U32(0x030001F4).U32(0x030001F4);
    TestSupport::WriteBytes(folder.Path("META.IMG"), meta.Get());
    TestSupport::WriteBytes(folder.Path("SAMPLE.IMG"), data);
    SampleImage image;
    {
        // Validation is off for the load only, which would otherwise refuse the trailer. It is on
        // again after this block, when the samples are optimized.
        const Testing::ValidationSwitch off(false);
        image.Load(folder.WidePath());
    }

    // The trailer is checked last, so the exception does not undo the compacting: the checks below
    // find the record and its byte moved to 0 and position 500 cleared.
    ExpectFailure([&] { image.OptimizeSamples(); }, E_FAIL, L"SampleImage.cpp", 1804);
    EXPECT_EQ(image.GetSamples()[0]->GetStartAddress(), 0u);
    EXPECT_EQ(image.GetSampleData()[0], 0x55);
    EXPECT_EQ(image.GetSampleData()[500], 0x00);
    EXPECT_EQ(image.GetActualSampleDataSize(), 1u);
}

} // namespace
} // namespace Velmora::Core::DataModels
