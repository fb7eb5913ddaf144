#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "ExpectedFailure.h"
#include "MainDataModelTestSupport.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Testing::AppendSample;
using Testing::ImportAllSamples;

// Bytes of a short sample with both signs and the extremes.
const std::vector<std::uint8_t> FirstBytes{0x00, 0x40, 0x7F, 0x80, 0xC0, 0x10, 0xF0, 0x20};
const std::vector<std::uint8_t> SecondBytes{0x7F, 0x7F, 0x81, 0x81, 0x01};

// The class-wide validation flag outlives every model; each test leaves it as it found it.
class MainDataModelTest : public testing::Test
{
protected:
    MainDataModelTest() : model(Testing::MakeMainDataModel()) {}
    ~MainDataModelTest() override { SampleImage::SetValidationCheckEnabled(true); }

    // Samples 0 and 1 hold FirstBytes at 0–7 and SecondBytes at 8–12.
    void ImportTwoSamples(std::int16_t filterCoefficient1 = 0, std::int16_t filterCoefficient2 = 0)
    {
        AppendSample(source, FirstBytes, filterCoefficient1, filterCoefficient2);
        AppendSample(source, SecondBytes);
        ImportAllSamples(*model, source);
    }

    // The codec's own decoding of the image's bytes from start to end with the coefficients.
    std::vector<float> Reference(std::uint32_t start, std::uint32_t end, std::int16_t filterCoefficient1 = 0,
                                 std::int16_t filterCoefficient2 = 0) const
    {
        std::vector<float> values(end - start + 1);
        const auto data = source.GetSampleData().cbegin();
        source.DecodeSampleData(filterCoefficient1, filterCoefficient2, data + start, data + end + 1,
                                values.begin());
        return values;
    }

    void ExpectDecoded(std::uint32_t start, const std::vector<float>& expected) const
    {
        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            EXPECT_EQ(model->GetDecodedSampleData(static_cast<int>(start + k)), expected[k])
                << "address " << start + k;
        }
    }

    SampleImage source;
    std::unique_ptr<MainDataModel> model;
};

TEST_F(MainDataModelTest, NewModelHasTheDefaultSettingsAndNoDecodedData)
{
    EXPECT_TRUE(model->IsAutoNormalizationEnabled());
    EXPECT_FALSE(model->AreUnknownFieldsEnabled());
    EXPECT_EQ(model->GetDecodedSampleData(0), 0.0);
    EXPECT_TRUE(model->GetSamples().empty());
    EXPECT_EQ(model->GetActualSampleDataSize(), 0u);
    EXPECT_EQ(model->GetMetaImageHeader().GetMakerId(), SampleImage::MetaImageHeader::ExpectedMakerId);
}

TEST_F(MainDataModelTest, SettingsReportOnlyChanges)
{
    EXPECT_FALSE(model->SetAutoNormalizationEnabled(true));
    EXPECT_TRUE(model->SetAutoNormalizationEnabled(false));
    EXPECT_FALSE(model->IsAutoNormalizationEnabled());

    EXPECT_TRUE(model->SetUnknownFieldsEnabled(true));
    EXPECT_FALSE(model->SetUnknownFieldsEnabled(true));
    EXPECT_TRUE(model->AreUnknownFieldsEnabled());
    // The setting is the images' class-wide flag, so another image's records accept unknown fields too.
    SampleImage::Sample record;
    EXPECT_TRUE(record.SetUnknown1(5));
    EXPECT_TRUE(model->SetUnknownFieldsEnabled(false));
    EXPECT_TRUE(SampleImage::IsValidationCheckEnabled());
}

TEST_F(MainDataModelTest, DecodesTheRangeThroughTheSamplesFilter)
{
    ImportTwoSamples(12000, -4000);
    model->DecodeSampleData(0, 0, 7);
    ExpectDecoded(0, Reference(0, 7, 12000, -4000));
    // Outside the decoded range, one below and one above, there is nothing.
    EXPECT_EQ(model->GetDecodedSampleData(-1), 0.0);
    EXPECT_EQ(model->GetDecodedSampleData(8), 0.0);

    // The filter state starts at zero at the start of the range.
    model->DecodeSampleData(0, 3, 7);
    ExpectDecoded(3, Reference(3, 7, 12000, -4000));
    EXPECT_EQ(model->GetDecodedSampleData(2), 0.0);
}

// Each decoding writes into the memory of the values it replaced, longer or shorter ones alike: every
// selection shows exactly its own values and nothing beyond them.
TEST_F(MainDataModelTest, SelectionsInTurnShowOnlyTheirOwnValues)
{
    ImportTwoSamples(12000, -4000);
    struct Selection
    {
        int sampleId;
        std::uint32_t start;
        std::uint32_t end;
        std::int16_t filterCoefficient1;
        std::int16_t filterCoefficient2;
    };
    const Selection selections[] = {
        {0, 0, 7, 12000, -4000}, {1, 8, 12, 0, 0}, {0, 2, 5, 12000, -4000},
        {0, 0, 7, 12000, -4000}, {1, 9, 12, 0, 0}, {0, 0, 7, 12000, -4000},
    };
    for (const Selection& selection : selections)
    {
        model->DecodeSampleData(selection.sampleId, selection.start, selection.end);
        ExpectDecoded(selection.start, Reference(selection.start, selection.end, selection.filterCoefficient1,
                                                 selection.filterCoefficient2));
        EXPECT_EQ(model->GetDecodedSampleData(static_cast<int>(selection.end + 1)), 0.0);
    }
    // A range that starts beyond its end decodes nothing, and the next selection fills the memory again.
    model->DecodeSampleData(0, 5, 4);
    EXPECT_EQ(model->GetDecodedSampleData(5), 0.0);
    model->DecodeSampleData(1, 8, 12);
    ExpectDecoded(8, Reference(8, 12));
}

TEST_F(MainDataModelTest, AnIdenticalRequestDecodesOnce)
{
    AppendSample(source, FirstBytes);
    ImportAllSamples(*model, source);
    model->DecodeSampleData(0, 0, 12);
    // The values are made when first read.
    EXPECT_EQ(model->GetDecodedSampleData(8), 0.0);
    // New data lands behind the first sample; the same request keeps the values decoded before it.
    SampleImage more;
    AppendSample(more, SecondBytes);
    ImportAllSamples(*model, more);
    model->DecodeSampleData(0, 0, 12);
    EXPECT_EQ(model->GetDecodedSampleData(8), 0.0);
    model->DecodeSampleData(0, 0, 11);
    EXPECT_NE(model->GetDecodedSampleData(8), 0.0);
}

TEST_F(MainDataModelTest, ANegativeIdRecordsTheRangeOnly)
{
    ImportTwoSamples();
    model->DecodeSampleData(0, 0, 7);
    const std::vector<float> first = Reference(0, 7);

    // The values keep their length and contents and now count from the new start.
    model->DecodeSampleData(-1, 100, 107);
    ExpectDecoded(100, first);
    EXPECT_EQ(model->GetDecodedSampleData(0), 0.0);
    // An id beyond the list names no record either.
    model->DecodeSampleData(2, 200, 207);
    ExpectDecoded(200, first);
}

TEST_F(MainDataModelTest, AnotherSampleOrOtherCoefficientsWithTheSameRangeDecodeAgain)
{
    ImportTwoSamples();
    model->CopySample(0, 1);
    const std::shared_ptr<SampleImage::Sample>& copy = model->GetSamples()[1];
    ASSERT_TRUE(copy->SetFilterCoefficient1(16384));

    model->DecodeSampleData(0, 0, 7);
    ExpectDecoded(0, Reference(0, 7));
    model->DecodeSampleData(1, 0, 7);
    ExpectDecoded(0, Reference(0, 7, 16384));
    ASSERT_TRUE(copy->SetFilterCoefficient2(-8192));
    model->DecodeSampleData(1, 0, 7);
    ExpectDecoded(0, Reference(0, 7, 16384, -8192));
}

TEST_F(MainDataModelTest, ClearLoadAndAdoptionDropTheDecodedData)
{
    const TestSupport::TemporaryFolder folder;
    ImportTwoSamples();
    model->Save(folder.WidePath());
    const std::vector<float> second = Reference(8, 12);

    SampleImage loaded;
    const auto adopt = [&]
    {
        loaded.Load(folder.WidePath());
        const auto firstRecord = loaded.GetSamples()[0];
        model->Adopt(loaded);
        EXPECT_EQ(model->GetSamples()[0], firstRecord);
        EXPECT_EQ(loaded.GetSamples().size(), 2u);
    };
    const std::function<void()> operations[] = {[&] { model->Load(folder.WidePath()); }, adopt,
                                                [&] { model->Clear(); }};
    for (const auto& operation : operations)
    {
        model->DecodeSampleData(1, 8, 12);
        ExpectDecoded(8, second);
        operation();
        for (int address = 8; address <= 12; ++address)
        {
            EXPECT_EQ(model->GetDecodedSampleData(address), 0.0) << address;
        }
        if (!model->GetSamples().empty())
        {
            // The same request as before the drop decodes again.
            model->DecodeSampleData(1, 8, 12);
            ExpectDecoded(8, second);
        }
    }
}

TEST_F(MainDataModelTest, ACompactionDropsTheDecodedValuesOnlyWhenItMovesData)
{
    ImportTwoSamples();
    model->DecodeSampleData(1, 8, 12);
    const std::vector<float> second = Reference(8, 12);
    ExpectDecoded(8, second);
    model->OptimizeSamples();
    ExpectDecoded(8, second);

    // The first sample cut short leaves a gap that the second one moves down into.
    ASSERT_TRUE(model->GetSamples()[0]->SetEndAddress(6));
    model->OptimizeSamples();
    for (int address = 8; address <= 12; ++address)
    {
        EXPECT_EQ(model->GetDecodedSampleData(address), 0.0) << address;
    }
    model->DecodeSampleData(1, 7, 11);
    ExpectDecoded(7, second);
}

struct DamagedRange
{
    std::uint32_t start;
    std::uint32_t end;
    // Values decoded from the start on.
    std::uint32_t decodedCount;
};

TEST_F(MainDataModelTest, DamagedRangesAreClampedToTheDataArea)
{
    // Sample 2 fills the data area to its last byte, so that every decoded value there is not 0.
    AppendSample(source, FirstBytes);
    AppendSample(source, SecondBytes);
    AppendSample(source, std::vector<std::uint8_t>(
                             SampleImage::DataAreaSize - source.GetActualSampleDataSize(), 0x40));
    ImportAllSamples(*model, source);
    constexpr std::uint32_t Limit = SampleImage::AddressLimit;
    const DamagedRange ranges[] = {
        {7, 3, 0},                  // start above end: nothing
        {Limit - 1, 0xFFFFFFFF, 2}, // end beyond the data area: cut at its end
        {Limit - 1, Limit + 3, 2},  // the trailer is no sample data
        {Limit + 1, Limit + 4, 0},  // start beyond the data area: nothing
        {0xFFFFFF00, 0xFFFFFFFF, 0},
    };
    for (const DamagedRange& range : ranges)
    {
        model->DecodeSampleData(2, range.start, range.end);
        const std::vector<float> expected =
            range.decodedCount == 0 ? std::vector<float>()
                                    : Reference(range.start, range.start + range.decodedCount - 1);
        ExpectDecoded(range.start, expected);
        const std::uint32_t after = range.start + range.decodedCount;
        if (after <= INT_MAX)
        {
            EXPECT_EQ(model->GetDecodedSampleData(static_cast<int>(after)), 0.0)
                << range.start << ".." << range.end;
        }
    }
}

TEST_F(MainDataModelTest, EncodedDataReadsStoredBytesInsideTheBufferOnly)
{
    ImportTwoSamples(16384);
    for (std::uint32_t address = 0; address < FirstBytes.size(); ++address)
    {
        EXPECT_EQ(model->GetEncodedSampleData(static_cast<int>(address)),
                  source.GetLinearSampleData(address));
    }
    // The trailer's first byte, 0x08, is inside the buffer.
    EXPECT_EQ(model->GetEncodedSampleData(16777212), source.GetLinearSampleData(16777212));
    EXPECT_NE(model->GetEncodedSampleData(16777212), 0.0);
    for (const int address : {-1, INT_MIN, 16777216, INT_MAX})
    {
        EXPECT_EQ(model->GetEncodedSampleData(address), 0.0) << address;
    }
}

TEST_F(MainDataModelTest, ForwardedOperationsReachTheImage)
{
    ImportTwoSamples();
    model->InsertMultisample(0);
    model->InsertIndex(0, 0);
    model->InsertIndex(0, 1);
    model->MoveIndex(0, 1, 0);
    model->CopyMultisample(0, 1);
    model->MoveMultisample(1, 0);
    model->RemoveIndex(1, 0);
    // The copy's keys run 1, 0; the source keeps only 0.
    Testing::ExpectFailure([&] { model->CheckIndices(0); }, Orbilex::Core::E_FAIL, L"SampleImage.cpp", 1671);
    model->CheckIndices(1);
    model->RemoveMultisample(0);
    model->MoveSample(0, 1);
    model->RemoveSample(0);
    EXPECT_EQ(model->GetMultisamples().size(), 1u);
    EXPECT_EQ(model->GetIndices().size(), 1u);
    ASSERT_EQ(model->GetSamples().size(), 1u);
    EXPECT_EQ(model->GetSamples()[0]->GetStartAddress(), 0u);

    // Failures pass on unchanged.
    Testing::ExpectOutOfRange([&] { model->RemoveSample(1); }, L"1", L"0", L"0", L"SampleImage.cpp", 1682);
}

} // namespace
} // namespace Velmora::Core::DataModels
