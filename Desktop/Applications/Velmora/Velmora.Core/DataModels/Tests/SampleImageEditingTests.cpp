/*
 * Drives the editing operations of SampleImage and checks the resulting lists, counts, copied data
 * and failures. Most tests build an image with ImageFixture::Build, run an operation, and compare
 * the text from ImageFixture::Describe with an expected one; CheckConsistency returning an empty
 * string confirms that the records still agree. A refused operation must leave that text as it
 * was. Damaged or very large images cannot be made by editing, so those tests write a meta image
 * by hand and load it. A long random sequence at the end mixes the operations and checks the
 * invariants without CheckConsistency.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "DataModels/SampleImage.h"
#include "ImageTestNames.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::ComException;

// Expected failures name this file and the place in it where the check stands, so moving a check
// in SampleImage.cpp means updating the numbers in the tests below.
const std::wstring SourceFile = L"SampleImage.cpp";
// The four parts are multisamples as name:start+count, index records as topKey:sampleId, sample
// names, and the counts of multisamples, index records and samples. A:3+2 thus owns records 3 and
// 4, which are 40:2 and 50:3. The runs lie in the order B, A, C, unlike the list, so that an
// operation confusing list order with run order gives a wrong text. Sample 1 is used by no record,
// and -1 means no sample.
const std::string Fixture = "A:3+2,B:0+3,C:5+1 | 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 6 4";

// One row of the editing table: the operation is applied to a newly built fixture, and expected is
// the complete description afterwards, so unwanted changes elsewhere show up as well.
struct Edit
{
    const char* name;
    std::function<void(SampleImage&)> operation;
    std::string expected;
};

// GoogleTest finds this overload through the namespace of Edit, so it has to stay beside the type.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Edit& edit, std::ostream* out)
{
    *out << edit.name;
}

class SampleImageEdits : public ::testing::TestWithParam<Edit>
{
};

// The tables below take Fixture as their starting point, so this test tells a changed fixture
// apart from a broken operation.
TEST(SampleImageEditing, FixtureIsBuiltAsDescribed)
{
    SampleImage image;
    ImageFixture::Build(image);
    EXPECT_EQ(ImageFixture::Describe(image), Fixture);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

TEST_P(SampleImageEdits, GiveTheExpectedListsAndCounts)
{
    SampleImage image;
    ImageFixture::Build(image);
    GetParam().operation(image);
    EXPECT_EQ(ImageFixture::Describe(image), GetParam().expected);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

// InsertIndex(0, 1) shows the pattern: the record goes to 3 + 1 = 4, A grows to three records, C's
// start moves from 5 to 6, and B, which lies before, stays at 0. The new key is 40 + 1 = 41.
// Sample ids follow their samples in the same way: RemoveSample(1) turns id 3 into 2 and 2 into 1,
// while 0 and -1 stay. Moving or copying a multisample does not move the existing records; a
// copy's records are appended at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleImageEdits,
    ::testing::Values(
        Edit{
            "InsertMultisampleBetween", [](auto& image) { image.InsertMultisample(1); },
            "A:3+2,New Multisample 4:6+0,B:0+3,C:5+1 | 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 4 6 4"},
        Edit{"RemoveMultisampleWhoseRunIsInTheMiddle", [](auto& image) { image.RemoveMultisample(0); },
             "B:0+3,C:3+1 | 10:0 20:3 30:-1 60:0 | s0,s1,s2,s3 | 2 4 4"},
        Edit{"RemoveMultisampleWhoseRunIsFirst", [](auto& image) { image.RemoveMultisample(1); },
             "A:0+2,C:2+1 | 40:2 50:3 60:0 | s0,s1,s2,s3 | 2 3 4"},
        Edit{"RemoveMultisampleWhoseRunIsLast", [](auto& image) { image.RemoveMultisample(2); },
             "A:3+2,B:0+3 | 10:0 20:3 30:-1 40:2 50:3 | s0,s1,s2,s3 | 2 5 4"},
        Edit{"MoveMultisampleDown", [](auto& image) { image.MoveMultisample(0, 2); },
             "B:0+3,C:5+1,A:3+2 | 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 6 4"},
        Edit{"MoveMultisampleUp", [](auto& image) { image.MoveMultisample(2, 0); },
             "C:5+1,A:3+2,B:0+3 | 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 6 4"},
        Edit{"CopyMultisampleBeforeItsSource", [](auto& image) { image.CopyMultisample(1, 0); },
             "B copied:6+3,A:3+2,B:0+3,C:5+1 | 10:0 20:3 30:-1 40:2 50:3 60:0 10:0 20:3 30:-1 | s0,s1,s2,s3 "
             "| 4 9 4"},
        Edit{"CopyMultisampleToTheEnd", [](auto& image) { image.CopyMultisample(0, 3); },
             "A:3+2,B:0+3,C:5+1,A copied:6+2 | 10:0 20:3 30:-1 40:2 50:3 60:0 40:2 50:3 | s0,s1,s2,s3 | 4 8 "
             "4"},
        Edit{"InsertIndexFirst", [](auto& image) { image.InsertIndex(1, 0); },
             "A:4+2,B:0+4,C:6+1 | 0:-1 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 7 4"},
        Edit{"InsertIndexInside", [](auto& image) { image.InsertIndex(0, 1); },
             "A:3+3,B:0+3,C:6+1 | 10:0 20:3 30:-1 40:2 41:-1 50:3 60:0 | s0,s1,s2,s3 | 3 7 4"},
        Edit{"AppendIndexToTheLastRun", [](auto& image) { image.InsertIndex(2, 1); },
             "A:3+2,B:0+3,C:5+2 | 10:0 20:3 30:-1 40:2 50:3 60:0 61:-1 | s0,s1,s2,s3 | 3 7 4"},
        Edit{"AppendIndexToTheFirstRun", [](auto& image) { image.InsertIndex(1, 3); },
             "A:4+2,B:0+4,C:6+1 | 10:0 20:3 30:-1 31:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 7 4"},
        Edit{"RemoveIndexOfTheFirstRun", [](auto& image) { image.RemoveIndex(1, 1); },
             "A:2+2,B:0+2,C:4+1 | 10:0 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 5 4"},
        Edit{"RemoveIndexOfAMiddleRun", [](auto& image) { image.RemoveIndex(0, 0); },
             "A:3+1,B:0+3,C:4+1 | 10:0 20:3 30:-1 50:3 60:0 | s0,s1,s2,s3 | 3 5 4"},
        Edit{"MoveIndexDown", [](auto& image) { image.MoveIndex(1, 0, 2); },
             "A:3+2,B:0+3,C:5+1 | 20:3 30:-1 10:0 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 6 4"},
        Edit{"MoveIndexUp", [](auto& image) { image.MoveIndex(1, 2, 0); },
             "A:3+2,B:0+3,C:5+1 | 30:-1 10:0 20:3 40:2 50:3 60:0 | s0,s1,s2,s3 | 3 6 4"},
        Edit{"RemoveAnUnusedSample", [](auto& image) { image.RemoveSample(1); },
             "A:3+2,B:0+3,C:5+1 | 10:0 20:2 30:-1 40:1 50:2 60:0 | s0,s2,s3 | 3 6 3"},
        Edit{"MoveSampleDown", [](auto& image) { image.MoveSample(0, 2); },
             "A:3+2,B:0+3,C:5+1 | 10:2 20:3 30:-1 40:1 50:3 60:2 | s1,s2,s0,s3 | 3 6 4"},
        Edit{"MoveSampleUp", [](auto& image) { image.MoveSample(3, 1); },
             "A:3+2,B:0+3,C:5+1 | 10:0 20:1 30:-1 40:3 50:1 60:0 | s0,s3,s1,s2 | 3 6 4"},
        Edit{"CopySampleFirst", [](auto& image) { image.CopySample(2, 0); },
             "A:3+2,B:0+3,C:5+1 | 10:1 20:4 30:-1 40:3 50:4 60:1 | s2 copied,s0,s1,s2,s3 | 3 6 5"},
        Edit{"CopySampleLast", [](auto& image) { image.CopySample(0, 4); },
             "A:3+2,B:0+3,C:5+1 | 10:0 20:3 30:-1 40:2 50:3 60:0 | s0,s1,s2,s3,s0 copied | 3 6 5"},
        Edit{"MoveToTheSamePlace",
             [](auto& image)
             {
                 // Moving an element onto its own position is valid and must change nothing, for
                 // each of the three lists.
                 image.MoveMultisample(1, 1);
                 image.MoveIndex(0, 1, 1);
                 image.MoveSample(2, 2);
             },
             Fixture}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the range table. The value and both limits are the texts expected in the failure, and
// line is where in SampleImage.cpp the check stands; it tells apart two checks of one operation
// that report the same numbers.
struct RangeFailure
{
    const char* name;
    std::function<void(SampleImage&)> operation;
    const wchar_t* value;
    const wchar_t* minimum;
    const wchar_t* maximum;
    int line;
};

void PrintTo(const RangeFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class SampleImageEditRanges : public ::testing::TestWithParam<RangeFailure>
{
};

// The fixture must be unchanged after the failure, so an operation has to check all its arguments
// before it touches a list.
TEST_P(SampleImageEditRanges, AreCheckedBeforeAnyChange)
{
    const RangeFailure& failure = GetParam();
    SampleImage image;
    ImageFixture::Build(image);
    ExpectOutOfRange([&] { failure.operation(image); }, failure.value, failure.minimum, failure.maximum,
                     SourceFile, failure.line);
    EXPECT_EQ(ImageFixture::Describe(image), Fixture);
}

// An id ends at count - 1, while a position for an insert or copy may equal the count, which means
// appending: with three multisamples InsertMultisample takes 0 to 3. A move does not lengthen the
// list, so its target also ends at 2. Index positions are counted within the multisample's own
// run, so for A, with two records, RemoveIndex ends at 1 and InsertIndex at 2. The row names
// become parts of test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleImageEditRanges,
    ::testing::Values(
        RangeFailure{"InsertMultisample", [](auto& image) { image.InsertMultisample(4); }, L"4", L"0", L"3",
                     1523},
        RangeFailure{"InsertMultisampleNegative", [](auto& image) { image.InsertMultisample(-1); }, L"-1",
                     L"0", L"3", 1523},
        RangeFailure{"RemoveMultisample", [](auto& image) { image.RemoveMultisample(3); }, L"3", L"0", L"2",
                     1535},
        RangeFailure{"MoveMultisampleId", [](auto& image) { image.MoveMultisample(3, 0); }, L"3", L"0", L"2",
                     1547},
        RangeFailure{"MoveMultisamplePosition", [](auto& image) { image.MoveMultisample(0, 3); }, L"3", L"0",
                     L"2", 1548},
        RangeFailure{"CopyMultisampleId", [](auto& image) { image.CopyMultisample(-1, 0); }, L"-1", L"0",
                     L"2", 1561},
        RangeFailure{"CopyMultisamplePosition", [](auto& image) { image.CopyMultisample(0, 4); }, L"4", L"0",
                     L"3", 1562},
        RangeFailure{"InsertIndexId", [](auto& image) { image.InsertIndex(3, 0); }, L"3", L"0", L"2", 1584},
        RangeFailure{"InsertIndexPosition", [](auto& image) { image.InsertIndex(0, 3); }, L"3", L"0", L"2",
                     1587},
        RangeFailure{"RemoveIndexId", [](auto& image) { image.RemoveIndex(3, 0); }, L"3", L"0", L"2", 1626},
        RangeFailure{"RemoveIndexIndex", [](auto& image) { image.RemoveIndex(0, 2); }, L"2", L"0", L"1",
                     1627},
        RangeFailure{"MoveIndexId", [](auto& image) { image.MoveIndex(3, 0, 0); }, L"3", L"0", L"2", 1647},
        RangeFailure{"MoveIndexIndex", [](auto& image) { image.MoveIndex(0, 2, 0); }, L"2", L"0", L"1", 1650},
        RangeFailure{"MoveIndexPosition", [](auto& image) { image.MoveIndex(0, 0, 2); }, L"2", L"0", L"1",
                     1651},
        RangeFailure{"CheckIndices", [](auto& image) { image.CheckIndices(3); }, L"3", L"0", L"2", 1663},
        RangeFailure{"RemoveSample", [](auto& image) { image.RemoveSample(4); }, L"4", L"0", L"3", 1682},
        RangeFailure{"MoveSampleId", [](auto& image) { image.MoveSample(4, 0); }, L"4", L"0", L"3", 1698},
        RangeFailure{"MoveSamplePosition", [](auto& image) { image.MoveSample(0, 4); }, L"4", L"0", L"3",
                     1699},
        RangeFailure{"CopySampleId", [](auto& image) { image.CopySample(4, 0); }, L"4", L"0", L"3", 1733},
        RangeFailure{"CopySamplePosition", [](auto& image) { image.CopySample(0, 5); }, L"5", L"0", L"4",
                     1734}),
    [](const auto& info) { return std::string(info.param.name); });

// With no elements the largest valid id is 0 - 1 = -1, so the reported range 0 to -1 is empty and
// even id 0 fails.
TEST(SampleImageEditing, IdChecksOnEmptyListsAlwaysFail)
{
    SampleImage image;
    ExpectOutOfRange([&] { image.RemoveSample(0); }, L"0", L"0", L"-1", SourceFile, 1682);
    ExpectOutOfRange([&] { image.RemoveMultisample(0); }, L"0", L"0", L"-1", SourceFile, 1535);
}

TEST(SampleImageEditing, NewMultisamplesAreNumberedByTheCount)
{
    SampleImage image;
    image.InsertMultisample(0);
    const auto& first = *image.GetMultisamples()[0];
    // Names are padded with spaces to 24 characters: 17 for the text and 7 spaces.
    EXPECT_EQ(first.GetName(), L"New Multisample 1       ");
    EXPECT_EQ(first.GetStartIndex(), 0);
    EXPECT_EQ(first.GetIndexCount(), 0);
    EXPECT_EQ(first.GetOffsetCount(), 8);
    // The second one is also inserted at position 0, yet gets number 2: the number is the new
    // count, not the position.
    image.InsertMultisample(0);
    EXPECT_EQ(image.GetMultisamples()[0]->GetName(), L"New Multisample 2       ");
}

TEST(SampleImageEditing, NewIndicesTakeTheKeyAfterTheZonesBeforeThem)
{
    SampleImage image;
    image.InsertMultisample(0);
    image.InsertIndex(0, 0);
    // The reference is taken once and must show the later insertions too, since the checks below
    // read records added afterwards.
    const auto& indices = image.GetIndices();
    EXPECT_EQ(indices[0]->GetTopKey(), 0);
    EXPECT_EQ(indices[0]->GetOriginalKey(), 0);
    EXPECT_EQ(indices[0]->GetSampleId(), -1);
    EXPECT_EQ(indices[0]->GetBank(), 2);
    indices[0]->SetTopKey(10);
    image.InsertIndex(0, 1);
    indices[1]->SetTopKey(20);
    image.InsertIndex(0, 2);
    EXPECT_EQ(indices[2]->GetTopKey(), 21);
    // The key comes from the record before the new one, whatever follows it: after 10 comes 11,
    // even though the next record has 20. The list is now 10, 11, 20, 21.
    image.InsertIndex(0, 1);
    EXPECT_EQ(indices[1]->GetTopKey(), 11);
    EXPECT_EQ(indices[1]->GetOriginalKey(), 11);
    indices[3]->SetTopKey(127);
    // The key is not limited to 127, so a zone placed after one that ends at 127 gets 128.
    image.InsertIndex(0, 4);
    EXPECT_EQ(indices[4]->GetTopKey(), 128);
}

TEST(SampleImageEditing, CopiesAreNamedAfterTheirSourceAndShareItsData)
{
    SampleImage image;
    ImageFixture::Build(image);
    image.GetMultisamples()[0]->SetName(L"Strings");
    image.GetMultisamples()[0]->SetOffsetCount(3);
    image.CopyMultisample(0, 3);
    const auto& copy = *image.GetMultisamples()[3];
    // The suffix ends at the 24th character: 7 letters, 11 spaces and 6 letters. A name that fills
    // all 24 is cut to its first 18 characters, as the sample name further down shows.
    EXPECT_EQ(copy.GetName(), L"Strings" + std::wstring(11, L' ') + L"copied");
    EXPECT_EQ(copy.GetOffsetCount(), 3);
    // A's records 3 and 4 were copied to 6 and 7. Changing record 3 must not reach record 6, so
    // the copy has records of its own.
    image.GetIndices()[3]->SetLevel(-7);
    EXPECT_EQ(image.GetIndices()[6]->GetLevel(), 0);

    image.GetSamples()[3]->SetName(L"A name of exactly 24 chr");
    image.CopySample(3, 4);
    const auto& source = *image.GetSamples()[3];
    const auto& sampleCopy = *image.GetSamples()[4];
    EXPECT_EQ(sampleCopy.GetName(), L"A name of exactly copied");
    // A copied sample points at the same sample data, so the data size stays 100. Its buffer
    // address, by contrast, moves on by the size of the source's buffer.
    EXPECT_EQ(sampleCopy.GetStartAddress(), source.GetStartAddress());
    EXPECT_EQ(sampleCopy.GetEndAddress(), source.GetEndAddress());
    EXPECT_EQ(sampleCopy.GetBufferAddress(), source.GetBufferAddress() + source.GetBufferSize());
    EXPECT_EQ(image.GetActualSampleDataSize(), 100u);
}

TEST(SampleImageEditing, ASampleInUseCannotBeRemoved)
{
    SampleImage image;
    ImageFixture::Build(image);
    ExpectFailure([&] { image.RemoveSample(3); }, E_FAIL, SourceFile, 1684);
    EXPECT_EQ(ImageFixture::Describe(image), Fixture);
    // Records 1 and 4 are the two that use sample 3. Once both point at no sample, the removal is
    // allowed.
    image.GetIndices()[1]->SetSampleId(-1);
    image.GetIndices()[4]->SetSampleId(-1);
    image.RemoveSample(3);
    EXPECT_EQ(image.GetSamples().size(), 3u);
    // Removing the sample record does not shrink the sample data.
    EXPECT_EQ(image.GetActualSampleDataSize(), 100u);
}

TEST(SampleImageEditing, CheckIndicesWantsRisingTopKeys)
{
    SampleImage image;
    ImageFixture::Build(image);
    image.CheckIndices(1);
    // The keys must rise strictly. The rows break this with an equal first pair, a falling pair
    // and an equal last pair, so a check that skips either end of the run is caught.
    const std::vector<std::vector<int>> failing = {{10, 10, 30}, {20, 10, 30}, {10, 30, 30}};
    for (const auto& keys : failing)
    {
        for (int i = 0; i < 3; ++i)
        {
            // B's run starts at record 0, so the position in the run and the record number are the
            // same here.
            image.GetIndices()[i]->SetTopKey(keys[i]);
        }
        ExpectFailure([&] { image.CheckIndices(1); }, E_FAIL, SourceFile, 1671);
    }
    for (int i = 0; i < 3; ++i)
    {
        image.GetIndices()[i]->SetTopKey(std::vector<int>{0, 5, 127}[i]);
    }
    image.CheckIndices(1);
    // A multisample without records has no keys to compare and passes.
    image.InsertMultisample(0);
    image.CheckIndices(0);
}

// Another image with two samples and two multisamples; multisample 0 plays both samples.
void BuildImportSource(SampleImage& source)
{
    // The first sample takes bytes 0 to 4 and the second 5 to 11. The loop address 8 thus lies 3
    // bytes after the second sample's start, a distance that an import has to keep.
    ImageFixture::AddSample(source, L"first", 5, 0x11);
    ImageFixture::AddSample(source, L"second", 7, 0x22);
    source.GetSamples()[1]->SetLoopAddress(8);
    source.InsertMultisample(0);
    source.InsertMultisample(1);
    source.GetMultisamples()[0]->SetName(L"Imported");
    source.GetMultisamples()[0]->SetOffsetCount(2);
    for (int i = 0; i < 2; ++i)
    {
        source.InsertIndex(0, i);
        source.GetIndices()[i]->SetSampleId(i);
        // Every record gets its own key and EqMid, so that the tests can tell which record arrived
        // where.
        source.GetIndices()[i]->SetTopKey(30 + i);
        source.GetIndices()[i]->SetEqMid(-5 - i);
    }
}

TEST(SampleImageEditing, ImportAppendsTheCheckedRecordsAndTheirData)
{
    SampleImage image;
    ImageFixture::Build(image);
    SampleImage source;
    BuildImportSource(source);

    // The first list selects multisamples and the second samples. Multisample 0 comes along, but
    // sample 0 does not, so its record 30 ends up with -1, while record 31 follows sample 1 to its
    // new id 4.
    image.Import(source, {true, false}, {false, true});
    EXPECT_EQ(ImageFixture::Describe(image),
              "A:3+2,B:0+3,C:5+1,Imported:6+2 | 10:0 20:3 30:-1 40:2 50:3 60:0 "
              "30:-1 31:4 | s0,s1,s2,s3,second | 4 8 5");
    const auto& imported = *image.GetSamples()[4];
    // Addresses are moved by 100 - 5 = 95, from the sample's old start to the end of the existing
    // data: 5, 11 and 8 become 100, 106 and 103. Only the selected sample's 7 bytes are added,
    // giving a size of 107.
    EXPECT_EQ(imported.GetStartAddress(), 100u);
    EXPECT_EQ(imported.GetEndAddress(), 106u);
    EXPECT_EQ(imported.GetLoopAddress(), 103u);
    EXPECT_EQ(image.GetActualSampleDataSize(), 107u);
    EXPECT_EQ(image.GetSampleData()[100], 0x22);
    EXPECT_EQ(image.GetSampleData()[106], 0x22);
    EXPECT_EQ(image.GetSampleData()[107], 0x00);
    EXPECT_EQ(image.GetMultisamples()[3]->GetOffsetCount(), 2);
    EXPECT_EQ(image.GetIndices()[7]->GetEqMid(), -6);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

TEST(SampleImageEditing, ImportPointsAZoneWhoseSampleIsGoneAtNoSample)
{
    SampleImage source;
    BuildImportSource(source);
    source.GetIndices()[1]->SetSampleId(9);
    // An id without a sample breaks consistency but not structure. Import accepts such a source
    // and turns the id into -1, so the target stays consistent.
    ASSERT_EQ(source.CheckStructure(), L"");
    ASSERT_NE(source.CheckConsistency(), L"");

    SampleImage image;
    image.Import(source, {true, false}, {true, true});
    EXPECT_EQ(image.GetIndices()[0]->GetSampleId(), 0);
    EXPECT_EQ(image.GetIndices()[1]->GetSampleId(), -1);
    EXPECT_EQ(image.CheckConsistency(), L"");
}

TEST(SampleImageEditing, ImportWithNothingCheckedOrWrongListsChangesNothing)
{
    SampleImage image;
    ImageFixture::Build(image);
    SampleImage source;
    BuildImportSource(source);
    image.Import(source, {false, false}, {false, false});
    EXPECT_EQ(ImageFixture::Describe(image), Fixture);
    // Each selection list must have exactly one entry per element of the source, here two and two.
    ExpectFailure([&] { image.Import(source, {true}, {true, true}); }, E_FAIL, SourceFile, 1479);
    ExpectFailure([&] { image.Import(source, {true, true}, {true, true, true}); }, E_FAIL, SourceFile, 1480);
    // The lists have the right lengths for this image, three and four, so the refusal comes from
    // the image being its own source.
    ExpectFailure([&] { image.Import(image, {true, true, true}, {true, true, true, true}); }, E_FAIL);
    EXPECT_EQ(ImageFixture::Describe(image), Fixture);
}

// Loads a pair whose "META.IMG" is given and whose "SAMPLE.IMG" is empty, as a damaged file may be.
void LoadMetaImage(SampleImage& image, const std::vector<std::uint8_t>& meta)
{
    const TemporaryFolder folder;
    // The bytes are written as given, so a caller can declare counts that the records do not
    // match. Load still returns for such content and throws for a header it rejects.
    WriteBytes(folder.Path("META.IMG"), meta);
    WriteBytes(folder.Path("SAMPLE.IMG"), {});
    image.Load(folder.WidePath());
}

TEST(SampleImageLimits, AFullRunOrARunStartBeyond65535IsRefused)
{
    SampleImage image;
    image.InsertMultisample(0);
    for (int i = 0; i < 255; ++i)
    {
        image.InsertIndex(0, i);
    }
    // A run holds at most 255 records, so the 256th is refused, and the list must keep its 255.
    ExpectOutOfRange([&] { image.InsertIndex(0, 0); }, L"256", L"0", L"255");
    EXPECT_EQ(image.GetIndices().size(), 255u);

    // The runs of a pair with 65,535 index records: multisample 0 owns the first, 1 starts after all.
    ImageBytes meta;
    // A multisample record is a 16-bit start, an 8-bit record count, an 8-bit offset count and a
    // 24-character name. The 16-bit start is what limits the positions below to 65535.
    meta.Header(2, 65535, 0).U16(0).U8(1).U8(8).Text(std::string(24, ' '));
    meta.U16(65535).U8(0).U8(8).Text(std::string(24, ' '));
    LoadMetaImage(image, meta.Get());
    const std::string before = ImageFixture::Describe(image);
    // Inserting into multisample 0 would push the start of multisample 1 from 65535 to 65536,
    // which no longer fits.
    ExpectOutOfRange([&] { image.InsertIndex(0, 0); }, L"65536", L"0", L"65535");
    ExpectOutOfRange([&] { image.CopyMultisample(0, 0); }, L"65536", L"0", L"65535");
    // The new, empty multisample starts at 65535, as does multisample 1. A record inserted into it
    // would push multisample 1 to 65536, so that is refused, although the new multisample itself
    // would fit.
    image.InsertMultisample(2);
    ExpectOutOfRange([&] { image.InsertIndex(2, 0); }, L"65536", L"0", L"65535");
    image.RemoveMultisample(2);
    EXPECT_EQ(ImageFixture::Describe(image), before);
    // This insert is accepted, because no other run starts at 65535 any more. There are now 65536
    // records, so a further multisample would have to start at 65536, and InsertMultisample is
    // refused.
    image.InsertIndex(1, 0);
    ExpectOutOfRange([&] { image.InsertMultisample(0); }, L"65536", L"0", L"65535");
    EXPECT_EQ(image.GetMultisamples().size(), 2u);
}

TEST(SampleImageLimits, SampleIdsAndSampleCountStopAt32767)
{
    SampleImage image;
    ImageFixture::Build(image);
    // The id needs no existing sample to show the limit: inserting a sample at or before it raises
    // it by one, and 32768 is not a valid id.
    image.GetIndices()[5]->SetSampleId(32767);
    const std::string before = ImageFixture::Describe(image);
    ExpectOutOfRange([&] { image.CopySample(0, 0); }, L"32768", L"-1", L"32767");
    std::vector<std::uint8_t> data(3, 1);
    SampleImage::Sample sample;
    // The end address is inclusive, so 2 matches the three data bytes.
    sample.SetEndAddress(2);
    ExpectOutOfRange([&] { image.InsertSample(sample, data.begin(), data.end(), 4); }, L"32768", L"-1",
                     L"32767");
    EXPECT_EQ(ImageFixture::Describe(image), before);

    ImageBytes meta;
    // Only the header is written, without sample records, yet the loaded image holds all the 32768
    // samples it declares, as the size check below shows. This fills the list without inserting
    // them one by one.
    meta.Header(0, 0, static_cast<std::uint32_t>(SampleImage::MaxSampleCount));
    LoadMetaImage(image, meta.Get());
    ExpectOutOfRange([&] { image.CopySample(0, 0); }, L"32769", L"0", L"32768");
    ExpectOutOfRange([&] { image.InsertSample(sample, data.begin(), data.end(), 0); }, L"32769", L"0",
                     L"32768");
    EXPECT_EQ(image.GetSamples().size(), static_cast<std::size_t>(SampleImage::MaxSampleCount));
}

TEST(SampleImageLimits, AnImportThatCannotFitChangesNothing)
{
    SampleImage source;
    BuildImportSource(source);
    SampleImage image;
    ImageBytes meta;
    // One place is left. Import must refuse both samples together, because taking the first alone
    // would leave a partial import.
    meta.Header(0, 0, static_cast<std::uint32_t>(SampleImage::MaxSampleCount - 1));
    LoadMetaImage(image, meta.Get());
    ExpectOutOfRange([&] { image.Import(source, {false, false}, {true, true}); }, L"32769", L"0", L"32768");
    EXPECT_EQ(image.GetSamples().size(), static_cast<std::size_t>(SampleImage::MaxSampleCount - 1));

    SampleImage full;
    // The sample leaves exactly 7 bytes free. Both source samples need 5 + 7 = 12 and are refused;
    // the second alone needs 7 and fills the area to its last byte.
    std::vector<std::uint8_t> data(SampleImage::DataAreaSize - 7, 0x33);
    SampleImage::Sample sample;
    sample.SetEndAddress(SampleImage::DataAreaSize - 8);
    full.InsertSample(sample, data.begin(), data.end(), 0);
    ExpectFailure([&] { full.Import(source, {false, false}, {true, true}); }, E_FAIL);
    EXPECT_EQ(full.GetSamples().size(), 1u);
    full.Import(source, {false, false}, {false, true});
    EXPECT_EQ(full.GetActualSampleDataSize(), SampleImage::DataAreaSize);
}

TEST(SampleImageDamage, ConsistencyNamesTheFirstBrokenRule)
{
    struct Damage
    {
        std::vector<std::uint8_t> meta;
        std::wstring fault;
    };
    ImageBytes outside;
    // The run starts at 1 and has two records, so it ends at record 2, while only 0 and 1 exist.
    outside.Header(1, 2, 0).U16(1).U8(2).U8(8).Text(std::string(24, ' '));
    ImageBytes shared;
    shared.Header(2, 3, 0)
        .U16(0)
        .U8(2)
        .U8(8)
        .Text(std::string(24, ' '))
        .U16(1)
        .U8(2)
        .U8(8)
        .Text(std::string(24, ' '));
    ImageBytes dangling;
    dangling.Header(0, 1, 0).U16(5);
    ImageBytes reversed;
    // The third word holds the start and the sixth the end, each address in the low 24 bits:
    // 0x83000010 gives 16 and 0x0300000F gives 15. The next case changes just the sixth word, to
    // 16777215.
    reversed.Header(0, 0, 1).U32(0).U32(0).U32(0x83000010).U32(0).U32(0).U32(0x0300000F);
    ImageBytes beyond;
    beyond.Header(0, 0, 1).U32(0).U32(0).U32(0x83000010).U32(0).U32(0).U32(0x03FFFFFF);
    const Damage damages[] = {
        {outside.Get(), L"Multisample 0 owns index records 1 to 2, beyond the 2 index records."},
        {shared.Get(), L"Multisamples 0 and 1 share index record 1."},
        {dangling.Get(), L"Index record 0 refers to sample 5, but there are 0 sample records."},
        {reversed.Get(), L"Sample 0 starts at 16, after its end at 15."},
        {beyond.Get(), L"Sample 0 ends at 16777215, beyond the data area, which ends at 16777211."},
    };
    // One image is loaded repeatedly, so each load also has to replace what the previous damage
    // left behind.
    SampleImage image;
    for (const Damage& damage : damages)
    {
        LoadMetaImage(image, damage.meta);
        EXPECT_EQ(image.CheckConsistency(), damage.fault);
    }
    ImageBytes badMaker;
    badMaker.Text("XORG0001").U32(0).U32(1).U32(0).U32(0).U32(0);
    // The load fails after the header was taken over but before any records were, so the header
    // says 1 and the list is empty.
    EXPECT_THROW(LoadMetaImage(image, badMaker.Get()), ComException);
    EXPECT_EQ(image.CheckConsistency(),
              L"The header's MultisampleCount is 1, but the image holds 0 multisample records.");
}

TEST(SampleImageDamage, OperationsThatWouldReadOutsideTheListsRefuse)
{
    SampleImage image;
    ImageBytes outside;
    // Multisample 0 claims records 1 and 2 although there are just two records, while multisample
    // 1 owns record 0 and is sound. The one sample starts at 16 and ends at 15.
    outside.Header(2, 2, 1)
        .U16(1)
        .U8(2)
        .U8(8)
        .Text(std::string(24, ' '))
        .U16(0)
        .U8(1)
        .U8(8)
        .Text(std::string(24, ' '));
    outside.U16(0).U8(2).U8(0).U32(0).U32(0).U32(0).U32(0).U16(0).U8(2).U8(0).U32(0).U32(0).U32(0).U32(0);
    outside.U32(0).U32(0).U32(0x83000010).U32(0).U32(0).U32(0x0300000F);
    LoadMetaImage(image, outside.Get());
    const std::string before = ImageFixture::Describe(image);
    ExpectFailure([&] { image.InsertIndex(0, 0); }, E_FAIL);
    ExpectFailure([&] { image.RemoveIndex(0, 0); }, E_FAIL);
    ExpectFailure([&] { image.MoveIndex(0, 0, 1); }, E_FAIL);
    ExpectFailure([&] { image.CheckIndices(0); }, E_FAIL);
    ExpectFailure([&] { image.RemoveMultisample(0); }, E_FAIL);
    ExpectFailure([&] { image.CopyMultisample(0, 0); }, E_FAIL);
    ExpectFailure([&] { image.OptimizeSamples(); }, E_FAIL);
    SampleImage other;
    // Import refuses a source with broken structure even when nothing in it is selected. The lists
    // match the source's counts, so their length is not the reason.
    ExpectFailure([&] { other.Import(image, {false, false}, {false}); }, E_FAIL);
    EXPECT_EQ(ImageFixture::Describe(image), before);
    // The sound parts stay editable, so that the damage can be repaired.
    image.InsertIndex(1, 1);
    // OptimizeSamples was refused because the sample ended before its start. With the end at 100
    // that reason is gone.
    image.GetSamples()[0]->SetEndAddress(100);
    image.OptimizeSamples();
}

TEST(SampleImageDamage, AFailedLoadLeavesAnImageThatRefusesEdits)
{
    SampleImage image;
    ImageBytes badMaker;
    badMaker.Text("XORG0001").U32(0).U32(3).U32(0).U32(2).U32(1);
    EXPECT_THROW(LoadMetaImage(image, badMaker.Get()), ComException);
    // The header's counts and the empty lists disagree, and that is checked before the ids:
    // RemoveSample(0) on a new image reports the range 0 to -1, here it gives E_FAIL. Clear brings
    // both back to zero, after which editing works again.
    ExpectFailure([&] { image.InsertMultisample(0); }, E_FAIL);
    ExpectFailure([&] { image.RemoveSample(0); }, E_FAIL);
    ExpectFailure([&] { image.InsertIndex(0, 0); }, E_FAIL);
    image.Clear();
    image.InsertMultisample(0);
}

// The invariants every operation keeps, checked without the image's own query.
void ExpectInvariants(const SampleImage& image)
{
    // A failed ASSERT leaves this function but not its caller, so the caller has to ask
    // HasFatalFailure. The assertions also guard the accesses that follow: the end of a run is
    // checked before owned is read.
    const auto& header = image.GetMetaImageHeader();
    ASSERT_EQ(header.GetMultisampleCount(), image.GetMultisamples().size());
    ASSERT_EQ(header.GetIndexCount(), image.GetIndices().size());
    ASSERT_EQ(header.GetSampleCount(), image.GetSamples().size());
    // Marks the records already claimed by a run. Two runs may not share a record, but a record
    // owned by none is accepted.
    std::vector<bool> owned(image.GetIndices().size(), false);
    for (const auto& multisample : image.GetMultisamples())
    {
        const auto end =
            static_cast<std::size_t>(multisample->GetStartIndex() + multisample->GetIndexCount());
        ASSERT_LE(end, owned.size());
        for (std::size_t i = multisample->GetStartIndex(); i < end; ++i)
        {
            ASSERT_FALSE(owned[i]) << "index " << i << " in two runs";
            owned[i] = true;
        }
    }
    for (const auto& index : image.GetIndices())
    {
        // A record refers to an existing sample or, with -1, to none.
        ASSERT_GE(index->GetSampleId(), -1);
        ASSERT_LT(index->GetSampleId(), static_cast<int>(image.GetSamples().size()));
    }
    for (const auto& sample : image.GetSamples())
    {
        ASSERT_LE(sample->GetStartAddress(), sample->GetEndAddress());
        ASSERT_LT(sample->GetEndAddress(), image.GetActualSampleDataSize());
    }
}

TEST(SampleImageEditing, ARandomSequenceKeepsTheInvariants)
{
    // A fixed seed makes a failing step repeatable.
    std::mt19937 random(20240611);
    SampleImage image;
    ImageFixture::Build(image);
    SampleImage source;
    BuildImportSource(source);
    // Gives -1 to size inclusive. For three elements that is -1 to 3: -1 is always invalid, and 3
    // is valid just where appending is allowed, so good and bad arguments are mixed.
    const auto pick = [&random](int size)
    { return static_cast<int>(random() % static_cast<unsigned>(size + 2)) - 1; };
    int failures = 0;
    for (int step = 0; step < 3000; ++step)
    {
        const int m = static_cast<int>(image.GetMultisamples().size());
        const int s = static_cast<int>(image.GetSamples().size());
        // The record count comes from a randomly chosen multisample, often not the one the
        // operation then picks, which gives further positions outside the run. The test for m
        // avoids reading an empty list.
        const int n =
            m > 0 ? image.GetMultisamples()[std::min(std::max(pick(m), 0), m - 1)]->GetIndexCount() : 0;
        // The table is built anew in each step, because the operations use that step's counts.
        // InsertIndex stands twice and is chosen twice as often, so that the runs get records to
        // work on.
        const std::function<void()> operations[] = {
            [&] { image.InsertMultisample(pick(m)); },
            [&] { image.RemoveMultisample(pick(m)); },
            [&] { image.MoveMultisample(pick(m), pick(m)); },
            [&] { image.CopyMultisample(pick(m), pick(m)); },
            [&] { image.InsertIndex(pick(m), pick(n)); },
            [&] { image.InsertIndex(pick(m), pick(n)); },
            [&] { image.RemoveIndex(pick(m), pick(n)); },
            [&] { image.MoveIndex(pick(m), pick(n), pick(n)); },
            [&] { image.RemoveSample(pick(s)); },
            [&] { image.MoveSample(pick(s), pick(s)); },
            [&] { image.CopySample(pick(s), pick(s)); },
            [&]
            { ImageFixture::AddSample(image, L"added", 1 + random() % 50, static_cast<std::uint8_t>(step)); },
            [&] {
                // The second sample is always selected, so each successful import brings new data,
                // while the record for the first sample may lose its target.
                image.Import(source, {random() % 2 == 0, random() % 2 == 0}, {random() % 2 == 0, true});
            },
            [&]
            {
                const auto& indices = image.GetIndices();
                if (!indices.empty())
                {
                    // The id ranges from -1 to s - 1, so this direct change cannot itself break
                    // the invariants. It also frees samples for RemoveSample and puts others into
                    // use.
                    indices[random() % indices.size()]->SetSampleId(static_cast<int>(random() % (s + 1)) - 1);
                }
            },
            [&] { image.OptimizeSamples(); },
        };
        const std::string before = ImageFixture::Describe(image);
        const std::size_t chosen = random() % std::size(operations);
        try
        {
            operations[chosen]();
        }
        catch (const ComException&)
        {
            ++failures;
            // A refused operation may not leave half a change behind. An exception of another type
            // is not caught here and fails the test.
            ASSERT_EQ(ImageFixture::Describe(image), before) << "operation " << chosen << " at step " << step;
        }
        // Runs after refused operations as well as successful ones.
        ExpectInvariants(image);
        if (HasFatalFailure())
        {
            FAIL() << "operation " << chosen << " at step " << step;
        }
    }
    // The bounds guard the test itself: enough steps must be refused to exercise the checks, and
    // more than 1000 of the 3000 must succeed to exercise the edits.
    EXPECT_GT(failures, 100);
    EXPECT_LT(failures, 2000);
}

} // namespace
} // namespace Velmora::Core::DataModels
