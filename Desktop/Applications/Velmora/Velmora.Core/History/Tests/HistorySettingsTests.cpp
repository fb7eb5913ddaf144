/*
 * Checks how history settings are worked out from an environment map and an optional configuration
 * file. Each test writes the file into a temporary folder and points XDG_CONFIG_HOME at it, so the
 * results do not depend on the user's own environment or files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "History/HistorySettings.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::History::Testing
{
namespace
{

namespace fs = std::filesystem;

class HistorySettingsTest : public ::testing::Test
{
protected:
    void WriteConfiguration(const std::string& text) const
    {
        fs::create_directories(root / "config" / "velmora");
        // Opening the stream empties an existing file, so each case replaces the one before. The
        // temporary stream closes at the end of the statement, which completes the file before it
        // is read.
        std::ofstream(root / "config" / "velmora" / "history.conf") << text;
    }

    // Must stay declared before root, which is initialised from it.
    TestSupport::TemporaryFolder temporaryFolder;
    const fs::path root = temporaryFolder.Path();
};

TEST_F(HistorySettingsTest, FollowsTheBaseDirectoryRulesAndTheLimitsGiven)
{
    struct Case
    {
        const char* configuration;
        HistorySettings::Environment environment;
        int generations;
        std::uint64_t budget;
    };
    // An environment variable wins over the file: 3 beats 25. Suffixes count in powers of 1024, so
    // 512k is 524288, and a bare 1000 is taken as bytes. Zero generations is a valid setting, not
    // a missing one.
    const Case cases[] = {
        {"", {}, 10, 256u << 20},
        {"# kept longer\ngenerations = 25\nbudget = 2G\n", {}, 25, std::uint64_t{2} << 30},
        {"generations = 25\n",
         {{"VELMORA_HISTORY_GENERATIONS", "3"}, {"VELMORA_HISTORY_BUDGET", "512k"}},
         3,
         512u << 10},
        {"", {{"VELMORA_HISTORY_GENERATIONS", "0"}}, 0, 256u << 20},
        {"", {{"VELMORA_HISTORY_BUDGET", "1000"}}, 10, 1000},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.configuration);
        WriteConfiguration(test.configuration);
        HistorySettings::Environment environment = test.environment;
        // Set on a copy, because the cases are const. XDG_STATE_HOME stays unset, so the state
        // folder falls back to the one under HOME.
        environment["HOME"] = "/home/anna";
        environment["XDG_CONFIG_HOME"] = (root / "config").string();
        const HistorySettings settings = HistorySettings::From(environment);
        EXPECT_EQ(settings.GetGenerations(), test.generations);
        EXPECT_EQ(settings.GetBudget(), test.budget);
        EXPECT_EQ(settings.GetStateFolder(), "/home/anna/.local/state/velmora");
    }
    EXPECT_EQ(
        HistorySettings::From({{"HOME", "/home/anna"}, {"XDG_STATE_HOME", "/var/state"}}).GetStateFolder(),
        "/var/state/velmora");
    // The rules say a relative path is to be ignored.
    EXPECT_EQ(HistorySettings::From({{"HOME", "/home/anna"}, {"XDG_STATE_HOME", "state"}}).GetStateFolder(),
              "/home/anna/.local/state/velmora");
}

TEST_F(HistorySettingsTest, AValueThatIsNotANumberIsRefusedWithItsName)
{
    WriteConfiguration("budget = lots\n");
    const HistorySettings::Environment environment{{"XDG_CONFIG_HOME", (root / "config").string()}};
    try
    {
        HistorySettings::From(environment);
        FAIL() << "accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_NE(std::string(e.what()).find("history.conf: budget: \"lots\""), std::string::npos)
            << e.what();
    }
    // A size suffix is accepted for the budget only, and although 0 is allowed, a negative count
    // is not.
    for (const char* value : {"ten", "-1", "5M"})
    {
        EXPECT_THROW(HistorySettings::From({{"VELMORA_HISTORY_GENERATIONS", value}}), std::invalid_argument)
            << value;
    }
}

} // namespace
} // namespace Velmora::Core::History::Testing
