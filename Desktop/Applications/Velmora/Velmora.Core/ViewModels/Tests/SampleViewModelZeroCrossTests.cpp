#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using AddressField = SampleViewModel::AddressField;

// The data of the middle sample (addresses 10 to 14) and where each search from the far end lands.
struct ZeroCrossData
{
    const char* name;
    std::vector<float> values;
    // From 14 downwards and from 10 (the end from 11) upwards.
    std::uint32_t previousPoint;
    std::uint32_t nextPoint;
};

void PrintTo(const ZeroCrossData& data, std::ostream* stream)
{
    *stream << data.name;
}

const std::vector<ZeroCrossData> DataSets{
    // Crossings at 12 (0.4 to -0.3) and 14 (-0.2 to 0.1).
    {"MixedSigns", {0.5f, 0.4f, -0.3f, -0.2f, 0.1f}, 12, 12},
    // No crossing inside: the searches end at the actual extent, although the neighbours are negative.
    {"OneSign", {0.5f, 0.4f, 0.3f, 0.2f, 0.1f}, 10, 14},
};

// The middle of three samples, between neighbours of negative data; searched in the decoded data of the
// selected sample (SampleDataMode 0) or in the stored data (any other mode).
class ZeroCrossTests : public RowTest, public ::testing::WithParamInterface<std::tuple<ZeroCrossData, int>>
{
protected:
    void SetUp() override
    {
        RowImage image;
        image.AddSample(std::vector<float>(10, -0.5f), L"Low");
        image.AddSample(Data().values, L"Mid");
        image.AddSample(std::vector<float>(5, -0.5f), L"High");
        Open(image);
        mid = Sample(1);
        viewModel.SetSampleDataMode(std::get<1>(GetParam()));
        viewModel.SetSelectedSample(mid);
    }

    static const ZeroCrossData& Data() { return std::get<0>(GetParam()); }

    std::shared_ptr<SampleViewModel> mid;
};

std::string ZeroCrossName(const testing::TestParamInfo<std::tuple<ZeroCrossData, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0 ? "Decoded" : "Stored");
}

// Each address starts at the far end of its search: 14 for a previous point, 10 (the end 11) for a next one.
TEST_P(ZeroCrossTests, EveryZeroCrossCommandMovesItsAddressToTheCrossing)
{
    for (const bool previous : {true, false})
    {
        for (std::size_t f = 0; f < SampleViewModel::AddressFieldCount; ++f)
        {
            const auto field = static_cast<AddressField>(f);
            SCOPED_TRACE(testing::Message() << (previous ? "previous " : "next ") << f);
            mid->SetStartAddress(10);
            mid->SetEndAddress(14);
            mid->SetAddress(field, previous ? 14 : field == AddressField::End ? 11 : 10);
            auto& command = previous ? mid->GetMoveAddressToPreviousZeroCrossPointCommand(field)
                                     : mid->GetMoveAddressToNextZeroCrossPointCommand(field);
            ASSERT_TRUE(command.CanExecute({}));
            Execute(command);
            EXPECT_EQ(mid->GetAddress(field), previous ? Data().previousPoint : Data().nextPoint);
        }
    }
}

TEST_P(ZeroCrossTests, RepeatedSearchesWalkOnUntilTheCommandIsNoLongerExecutable)
{
    mid->SetLoopAddress(14);
    auto& previous = mid->GetMoveLoopAddressToPreviousZeroCrossPointCommand();
    std::vector<std::uint32_t> visited;
    for (int step = 0; step < 5 && previous.CanExecute({}); ++step)
    {
        Execute(previous);
        visited.push_back(mid->GetLoopAddress());
    }
    EXPECT_EQ(visited.back(), 10u);
    for (std::size_t i = 1; i < visited.size(); ++i)
    {
        EXPECT_LT(visited[i], visited[i - 1]);
    }
}

TEST_P(ZeroCrossTests, CommandsRunWhileNotExecutableLeaveTheAddressesInsideTheExtent)
{
    // At the actual start and end, and with every address at the start.
    Execute(mid->GetMoveStartAddressToPreviousZeroCrossPointCommand());
    Execute(mid->GetMoveEndAddressToNextZeroCrossPointCommand());
    Execute(mid->GetMoveOffset8AddressToPreviousZeroCrossPointCommand());
    EXPECT_EQ(mid->GetStartAddress(), 10u);
    EXPECT_EQ(mid->GetEndAddress(), 14u);
    EXPECT_EQ(mid->GetOffset8Address(), 10u);

    // A sample at address 0: the search before it cannot wrap round.
    const auto low = Sample(0);
    Execute(low->GetMoveStartAddressToPreviousZeroCrossPointCommand());
    Execute(low->GetMoveLoopAddressToPreviousZeroCrossPointCommand());
    EXPECT_EQ(low->GetStartAddress(), 0u);
    EXPECT_EQ(low->GetLoopAddress(), 0u);
}

TEST_P(ZeroCrossTests, AStartBelowTheActualStartIsSearchedFromTheActualStart)
{
    // The record moved outside the row, before its extent was taken again.
    viewModel.GetMainDataModel().GetSamples()[1]->SetStartAddress(5);
    Execute(mid->GetMoveStartAddressToNextZeroCrossPointCommand());
    EXPECT_EQ(mid->GetStartAddress(), Data().nextPoint);
}

INSTANTIATE_TEST_SUITE_P(DataAndModes, ZeroCrossTests,
                         ::testing::Combine(::testing::ValuesIn(DataSets), ::testing::Values(0, 1)),
                         ZeroCrossName);

// Can-execute rules: the start may go down to the actual start, the end up to the actual end, and every
// other address moves between the start and the end.
TEST_F(RowTest, ZeroCrossCommandsAreExecutableOnlyWhereTheAddressCanMove)
{
    RowImage image;
    image.AddSample(std::vector<float>(10, 0.5f), L"Only");
    Open(image);
    const auto row = Sample(0);
    const auto executable = [&](AddressField field)
    {
        return std::make_pair(row->GetMoveAddressToPreviousZeroCrossPointCommand(field).CanExecute({}),
                              row->GetMoveAddressToNextZeroCrossPointCommand(field).CanExecute({}));
    };
    EXPECT_EQ(executable(AddressField::Start), std::make_pair(false, true));
    EXPECT_EQ(executable(AddressField::End), std::make_pair(true, false));
    EXPECT_EQ(executable(AddressField::Loop), std::make_pair(false, true));

    row->SetStartAddress(3);
    row->SetEndAddress(6);
    row->SetOffset2Address(6);
    EXPECT_EQ(executable(AddressField::Start), std::make_pair(true, true));
    EXPECT_EQ(executable(AddressField::End), std::make_pair(true, true));
    EXPECT_EQ(executable(AddressField::Loop), std::make_pair(false, true));
    EXPECT_EQ(executable(AddressField::Offset2), std::make_pair(true, false));

    row->SetStartAddress(6);
    EXPECT_EQ(executable(AddressField::Offset2), std::make_pair(false, false));
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
