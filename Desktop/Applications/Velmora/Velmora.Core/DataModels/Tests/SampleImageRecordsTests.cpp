/*
 * Checks how the records nested in SampleImage accept, limit and store values. Tables of member
 * pointers feed one shared range check, and other tests compare a record's raw bytes from
 * ImageBytes::Of with expected ones. A rejected call is matched against the line of the source
 * that raises it, so moving code there means updating the numbers here. Where no ValidationSwitch
 * is declared, the tests expect the validation check to be on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Index = SampleImage::Index;
using Sample = SampleImage::Sample;
using Multisample = SampleImage::Multisample;
using MetaImageHeader = SampleImage::MetaImageHeader;

const std::wstring SourceFile = L"SampleImage.cpp";

// One integer field of a record: its accepted range and the line its range check reports.
template <class Record> struct RangedField
{
    const char* name;
    bool (Record::*set)(int);
    int (Record::*get)() const;
    int minimum;
    int maximum;
    int line;
    bool needsValidationOff;
};

// Stores both bounds, then tries the neighbours just outside them. The record starts in its
// default state, and the field's own getter supplies the value to compare with.
template <class Record> void ExpectRangeEnforced(const RangedField<Record>& field)
{
    SCOPED_TRACE(field.name);
    const ValidationSwitch validation(!field.needsValidationOff);
    Record record;
    for (const int value : {field.minimum, field.maximum})
    {
        // A new record may already hold a bound, as TopKey does with 0, and then even the first
        // call has to report no change.
        const bool differs = (record.*field.get)() != value;
        EXPECT_EQ((record.*field.set)(value), differs);
        EXPECT_EQ((record.*field.get)(), value);
        EXPECT_FALSE((record.*field.set)(value));
    }
    // Taken once the maximum is stored, so a rejected call that still wrote its value would show
    // up in the bytes.
    const std::vector<std::uint8_t> before = ImageBytes::Of(record);
    // int is wider than the fields: for Pitch these are really -32769 and 32768, which do not wrap
    // before the setter sees them.
    for (const int value : {field.minimum - 1, field.maximum + 1})
    {
        ExpectOutOfRange([&] { (record.*field.set)(value); }, std::to_wstring(value),
                         std::to_wstring(field.minimum), std::to_wstring(field.maximum), SourceFile,
                         field.line);
    }
    EXPECT_EQ(ImageBytes::Of(record), before);
}

TEST(SampleImageRecords, IndexRanges)
{
    const RangedField<Index> fields[] = {
        {"SampleId", &Index::SetSampleId, &Index::GetSampleId, -1, 32767, 323, false},
        {"TopKey", &Index::SetTopKey, &Index::GetTopKey, 0, 127, 359, false},
        {"OriginalKey", &Index::SetOriginalKey, &Index::GetOriginalKey, 0, 127, 376, false},
        {"Pitch", &Index::SetPitch, &Index::GetPitch, -32768, 32767, 409, false},
        {"Level", &Index::SetLevel, &Index::GetLevel, -128, 127, 426, false},
        {"Unknown1", &Index::SetUnknown1, &Index::GetUnknown1, 0, 255, 444, true},
        {"Unknown2", &Index::SetUnknown2, &Index::GetUnknown2, 0, 255, 462, true},
        {"FilterCutoff", &Index::SetFilterCutoff, &Index::GetFilterCutoff, -128, 0, 479, false},
        {"FilterResonance", &Index::SetFilterResonance, &Index::GetFilterResonance, 0, 127, 496, false},
        {"FadeInTime", &Index::SetFadeInTime, &Index::GetFadeInTime, 0, 127, 513, false},
        {"Unknown3", &Index::SetUnknown3, &Index::GetUnknown3, 0, 255, 531, true},
        {"LevelBoost", &Index::SetLevelBoost, &Index::GetLevelBoost, 0, 127, 548, false},
        {"LowBoost", &Index::SetLowBoost, &Index::GetLowBoost, 0, 127, 565, false},
        {"EqLow", &Index::SetEqLow, &Index::GetEqLow, -128, 127, 582, false},
        {"EqMid", &Index::SetEqMid, &Index::GetEqMid, -128, 127, 599, false},
        {"EqHigh", &Index::SetEqHigh, &Index::GetEqHigh, -128, 127, 616, false},
    };
    for (const auto& field : fields)
    {
        ExpectRangeEnforced(field);
    }
}

TEST(SampleImageRecords, SamplePlainFieldRanges)
{
    const RangedField<Sample> fields[] = {
        {"Pitch", &Sample::SetPitch, &Sample::GetPitch, -32768, 32767, 718, false},
        {"LoopTune", &Sample::SetLoopTune, &Sample::GetLoopTune, -99, 99, 735, false},
        {"Unknown1", &Sample::SetUnknown1, &Sample::GetUnknown1, 0, 7, 753, true},
        {"Unknown2", &Sample::SetUnknown2, &Sample::GetUnknown2, 0, 1, 787, true},
        {"Unknown3", &Sample::SetUnknown3, &Sample::GetUnknown3, 0, 1, 837, true},
        {"FilterCoefficient1", &Sample::SetFilterCoefficient1, &Sample::GetFilterCoefficient1, -32768, 32767,
         854, false},
        {"FilterCoefficient2", &Sample::SetFilterCoefficient2, &Sample::GetFilterCoefficient2, -32768, 32767,
         871, false},
    };
    for (const auto& field : fields)
    {
        ExpectRangeEnforced(field);
    }
    // The setter stops at 8, whereas the full constructor keeps a count of 9 (see
    // FullConstructorsStoreUncheckedAndTruncated).
    ExpectRangeEnforced(RangedField<Multisample>{"OffsetCount", &Multisample::SetOffsetCount,
                                                 &Multisample::GetOffsetCount, 0, 8, 199, false});
}

TEST(SampleImageRecords, UnknownFieldsAreLockedWhileValidationIsOn)
{
    Index index;
    Sample sample;
    MetaImageHeader header;
    // Unknown1 of the Sample gets 3 and Unknown2 gets 1, which a new Sample already holds. The
    // lock therefore rejects even a call that would change nothing, unlike SetMakerId or SetBank,
    // which accept the current value.
    const std::pair<std::function<void()>, int> locked[] = {
        {[&] { header.SetUnknown1(0); }, 81},   {[&] { header.SetUnknown2(0); }, 104},
        {[&] { index.SetUnknown1(0); }, 443},   {[&] { index.SetUnknown2(0); }, 461},
        {[&] { index.SetUnknown3(0); }, 530},   {[&] { sample.SetUnknown1(3); }, 752},
        {[&] { sample.SetUnknown2(1); }, 786},  {[&] { sample.SetUnknown3(0); }, 836},
        {[&] { sample.SetUnknown4(0); }, 1018}, {[&] { sample.SetUnknown5(0); }, 1036},
    };
    for (const auto& [action, line] : locked)
    {
        ExpectFailure(action, E_FAIL, SourceFile, line);
    }
    EXPECT_EQ(ImageBytes::Of(index), ImageBytes::Of(Index()));
    EXPECT_EQ(ImageBytes::Of(sample), ImageBytes::Of(Sample()));
}

TEST(SampleImageRecords, HeaderIdsAndBankFollowTheValidationFlag)
{
    MetaImageHeader header;
    // Both numbers are the words a new header starts with, low byte first: 0x31303030 is stored as
    // '0', '0', '0', '1'. Setting them again is allowed and reports no change.
    EXPECT_FALSE(header.SetMakerId(0x47524F4B));
    EXPECT_FALSE(header.SetFormatId(0x31303030));
    ExpectFailure([&] { header.SetMakerId(1); }, E_FAIL, SourceFile, 44);
    ExpectFailure([&] { header.SetFormatId(1); }, E_FAIL, SourceFile, 63);
    Index index;
    EXPECT_FALSE(index.SetBank(2));
    ExpectFailure([&] { index.SetBank(3); }, E_FAIL, SourceFile, 341);
    EXPECT_TRUE(header.SetSampleCount(5));
    EXPECT_FALSE(header.SetSampleCount(5));

    // From here on the ids, the bank and Unknown1 take values that were refused above.
    const ValidationSwitch off(false);
    EXPECT_TRUE(header.SetMakerId(1));
    EXPECT_TRUE(header.SetUnknown1(0xFFFFFFFF));
    EXPECT_EQ(header.GetUnknown1(), 0xFFFFFFFFu);
    EXPECT_TRUE(index.SetBank(3));
    EXPECT_EQ(index.GetBank(), 3);
    // The comparison is made before truncation to the byte.
    EXPECT_TRUE(index.SetBank(259));
    // 259 is 256 + 3: the byte stays 3 although the call has just reported a change.
    EXPECT_EQ(index.GetBank(), 3);
    EXPECT_TRUE(SampleImage::IsValidationCheckEnabled() == false);
    // Like the record setters, the switch itself returns false when it already has the requested
    // state.
    EXPECT_FALSE(SampleImage::SetValidationCheckEnabled(false));
}

TEST(SampleImageRecords, NewRecordsHoldTheDocumentedBytes)
{
    std::vector<std::uint8_t> index(20, 0);
    index[0] = index[1] = 0xFF;
    // The bank, which is why SetBank(2) on a new Index reports no change.
    index[2] = 2;
    EXPECT_EQ(ImageBytes::Of(Index()), index);

    std::vector<std::uint8_t> sample(92, 0);
    // Unknown1 is 3 in the low three bits and Unknown2 is 1 at 0x10.
    sample[3] = 0x13;
    sample[11] = 0x83;
    // Twelve words, at 12 to 56, each end in 0x03. An address is at most 16777211, below 2^24, so
    // three bytes hold it and the fourth can keep this value.
    for (int word = 12; word < 60; word += 4)
    {
        sample[word + 3] = 0x03;
    }
    // The name fills the last 24 bytes, 68 to 91, with spaces rather than zeros.
    std::fill(sample.begin() + 68, sample.end(), ' ');
    EXPECT_EQ(ImageBytes::Of(Sample()), sample);

    std::vector<std::uint8_t> multisample(28, ' ');
    std::fill_n(multisample.begin(), 4, 0);
    EXPECT_EQ(ImageBytes::Of(Multisample()), multisample);
    EXPECT_EQ(ImageBytes::Of(MetaImageHeader()),
              (std::vector<std::uint8_t>{'K', 'O', 'R', 'G', '0', '0', '0', '1', 0, 0, 0, 0, 0, 0,
                                         0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0}));
}

TEST(SampleImageRecords, FullConstructorsStoreUncheckedAndTruncated)
{
    const Sample sample(-5, 7, true, false, true, 100, -100, 10, 11, 12, 20, 13, 14, 15, 16, 17, 18, 19, 40,
                        22, L"Full");
    // The defaults 0x13 remain, with reverse (0x08) and the 12 dB boost (0x40) added. One-shot
    // (0x20) was passed as false.
    EXPECT_EQ(ImageBytes::Of(sample)[3], 0x13 | 0x08 | 0x40);
    // Unknown4 and Unknown5 both come out as 10, the eighth argument; no separate values are
    // passed for them.
    EXPECT_EQ(sample.GetUnknown4(), 10u);
    EXPECT_EQ(sample.GetUnknown5(), 10u);
    EXPECT_EQ(sample.GetOffset8Address(), 19u);
    EXPECT_EQ(sample.GetBufferSize(), 22u);
    EXPECT_EQ(ImageBytes::Of(sample)[35], 0x03);

    const Index index(-1, 258, 300, 1, true, 70000, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(index.GetBank(), 2);
    // 300 is far above the setter's limit of 127, but the constructor only cuts it to a byte,
    // which gives 44.
    EXPECT_EQ(index.GetTopKey(), 300 - 256);
    // 70000 does not fit in 16 bits and wraps to 4464.
    EXPECT_EQ(index.GetPitch(), 70000 - 65536);
    EXPECT_TRUE(index.GetConstantPitch());

    const Multisample multisample(65535, 256 + 3, 9, L"Full");
    EXPECT_EQ(multisample.GetStartIndex(), 65535);
    EXPECT_EQ(multisample.GetIndexCount(), 3);
    EXPECT_EQ(multisample.GetOffsetCount(), 9);
}

// Gives a sample whose loop and offsets lie between start and end. The end has to be set first: a
// new sample ends at 0, and a start beyond the end is pulled back to it. The loop and offsets come
// last because they are limited to the range as it stands when they are set.
Sample SampleFrom100To200()
{
    Sample sample;
    sample.SetEndAddress(200);
    sample.SetStartAddress(100);
    sample.SetLoopAddress(150);
    sample.SetOffset1Address(120);
    sample.SetOffset5Address(180);
    sample.SetOffset8Address(199);
    return sample;
}

TEST(SampleImageRecords, StartAndEndCascade)
{
    Sample sample = SampleFrom100To200();
    // Both ends count and a frame takes two bytes: (200 - 100 + 1) * 2 = 202.
    EXPECT_EQ(sample.GetBufferSize(), 202u);
    // A start beyond the end is not an error. It stops at 200 and pushes the loop and offsets up
    // with it, leaving one frame, or 2 bytes.
    EXPECT_TRUE(sample.SetStartAddress(300));
    EXPECT_EQ(sample.GetStartAddress(), 200u);
    for (const auto address :
         {sample.GetLoopAddress(), sample.GetOffset1Address(), sample.GetOffset2Address(),
          sample.GetOffset5Address(), sample.GetOffset8Address()})
    {
        EXPECT_EQ(address, 200u);
    }
    EXPECT_EQ(sample.GetBufferSize(), 2u);

    sample = SampleFrom100To200();
    // The mirror case: an end below the start stops at 100 and pulls the loop and offsets down.
    EXPECT_TRUE(sample.SetEndAddress(50));
    EXPECT_EQ(sample.GetEndAddress(), 100u);
    EXPECT_EQ(sample.GetLoopAddress(), 100u);
    EXPECT_EQ(sample.GetOffset8Address(), 100u);
    EXPECT_EQ(sample.GetOffset3Address(), 100u);
    EXPECT_EQ(sample.GetBufferSize(), 2u);

    sample = SampleFrom100To200();
    EXPECT_TRUE(sample.SetLoopAddress(0));
    EXPECT_EQ(sample.GetLoopAddress(), 100u);
    // 50 is raised to 100, which the loop already holds, so nothing changes. Here the comparison
    // comes after the limiting, whereas SetBank compares before it truncates.
    EXPECT_FALSE(sample.SetLoopAddress(50));
    EXPECT_TRUE(sample.SetOffset4Address(1000));
    EXPECT_EQ(sample.GetOffset4Address(), 200u);
    EXPECT_FALSE(sample.SetEndAddress(200));
}

TEST(SampleImageRecords, AddressRangesAndTheirLines)
{
    using AddressSetter = bool (Sample::*)(std::uint32_t);
    const std::pair<AddressSetter, int> setters[] = {
        {&Sample::SetStartAddress, 888},    {&Sample::SetOffset1Address, 933},
        {&Sample::SetLoopAddress, 953},     {&Sample::SetEndAddress, 973},
        {&Sample::SetOffset2Address, 1054}, {&Sample::SetOffset3Address, 1074},
        {&Sample::SetOffset4Address, 1094}, {&Sample::SetOffset5Address, 1114},
        {&Sample::SetOffset6Address, 1134}, {&Sample::SetOffset7Address, 1154},
        {&Sample::SetOffset8Address, 1174},
    };
    for (const auto& setter : setters)
    {
        // Plain copies: not every compiler lets a lambda capture a structured binding.
        const AddressSetter set = setter.first;
        const int line = setter.second;
        // A fresh sample for each setter, so that no setter sees what another one left.
        Sample sample = SampleFrom100To200();
        const std::vector<std::uint8_t> before = ImageBytes::Of(sample);
        ExpectOutOfRange([&] { (sample.*set)(16777212); }, L"16777212", L"0", L"16777211", SourceFile, line);
        // The argument is unsigned, so -1 arrives as 4294967295 and is reported as such, not as a
        // value below the minimum.
        ExpectOutOfRange([&] { (sample.*set)(static_cast<std::uint32_t>(-1)); }, L"4294967295", L"0",
                         L"16777211", SourceFile, line);
        EXPECT_EQ(ImageBytes::Of(sample), before);
    }
    Sample sample = SampleFrom100To200();
    // The highest address passes the range check and is only then limited to the end, 200.
    EXPECT_TRUE(sample.SetStartAddress(16777211));
    EXPECT_EQ(sample.GetStartAddress(), 200u);

    const ValidationSwitch off(false);
    EXPECT_TRUE(sample.SetUnknown4(16777211));
    // Unknown4 is not tied to start and end: the value is kept whole although the sample ends at
    // 200.
    EXPECT_EQ(sample.GetUnknown4(), 16777211u);
    // The largest value still leaves the word's last byte at 0x03.
    EXPECT_EQ(ImageBytes::Of(sample)[27], 0x03);
    ExpectOutOfRange([&] { sample.SetUnknown5(16777212); }, L"16777212", L"0", L"16777211", SourceFile, 1037);
    ExpectOutOfRange([&] { sample.SetUnknown4(16777212); }, L"16777212", L"0", L"16777211", SourceFile, 1019);
}

TEST(SampleImageRecords, AdjustBufferSizeReportsAChange)
{
    Sample sample;
    // The size in a new record does not yet match its addresses. Start and end are both 0, which
    // makes one frame of 2 bytes.
    EXPECT_TRUE(sample.AdjustBufferSize());
    EXPECT_EQ(sample.GetBufferSize(), 2u);
    EXPECT_FALSE(sample.AdjustBufferSize());
    // The end setter brings the size up to date by itself: (99 - 0 + 1) * 2 = 200.
    EXPECT_TRUE(sample.SetEndAddress(99));
    EXPECT_EQ(sample.GetBufferSize(), 200u);
}

TEST(SampleImageRecords, FlagSettersTouchOnlyTheirBits)
{
    Sample sample;
    EXPECT_TRUE(sample.SetReverse(true));
    EXPECT_TRUE(sample.SetOneShot(true));
    EXPECT_FALSE(sample.SetOneShot(true));
    EXPECT_TRUE(sample.SetReverse(false));
    // Clearing reverse leaves one-shot (0x20) and the default bits of Unknown1 and Unknown2 in the
    // same byte.
    EXPECT_EQ(ImageBytes::Of(sample)[3], 0x13 | 0x20);
    EXPECT_EQ(sample.GetUnknown1(), 3);
    EXPECT_EQ(sample.GetUnknown2(), 1);

    const ValidationSwitch off(false);
    EXPECT_TRUE(sample.SetUnknown3(1));
    EXPECT_TRUE(sample.SetBoost12dB(true));
    EXPECT_TRUE(sample.SetUnknown1(5));
    // From the left: Unknown3, boost, one-shot, Unknown2, and 5 in the three bits of Unknown1,
    // replacing the 3.
    EXPECT_EQ(ImageBytes::Of(sample)[3], 0x80 | 0x40 | 0x20 | 0x10 | 0x05);
    EXPECT_TRUE(sample.GetBoost12dB() && sample.GetOneShot() && !sample.GetReverse());
}

TEST(SampleImageRecords, NamesAreCutAndPaddedTo24Bytes)
{
    Sample sample;
    EXPECT_EQ(sample.GetName(), std::wstring(24, L' '));
    EXPECT_TRUE(sample.SetName(L"abcdefghijklmnopqrstuvwxyz0123"));
    // The 30 characters are cut after the 24th, "x".
    EXPECT_EQ(sample.GetName(), L"abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(sample.SetName(L"abc"));
    EXPECT_EQ(sample.GetName(), L"abc" + std::wstring(21, L' '));
    EXPECT_FALSE(sample.SetName(L"abc"));
    // A short name and its padded form are equal once stored, so neither call counts as a change.
    EXPECT_FALSE(sample.SetName(L"abc" + std::wstring(21, L' ')));
    EXPECT_TRUE(sample.SetName(L""));
    EXPECT_EQ(sample.GetName(), std::wstring(24, L' '));

    Multisample multisample;
    EXPECT_TRUE(multisample.SetName(L"Caf\u00E9 \u20AC \u4E00"));
    // A character takes one byte. The accented letter and the euro sign survive, and the last one,
    // which has no such byte, becomes a question mark.
    EXPECT_EQ(multisample.GetName(), L"Caf\u00E9 \u20AC ?" + std::wstring(16, L' '));
    EXPECT_EQ(ImageBytes::Of(multisample)[7], 0xE9);
}

} // namespace
} // namespace Velmora::Core::DataModels
