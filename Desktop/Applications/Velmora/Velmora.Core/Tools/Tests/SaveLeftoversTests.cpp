#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Orbilex/Core/TextHelpers.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/SaveLeftovers.h"

namespace Velmora::Core::Tools
{
namespace
{

namespace fs = std::filesystem;

class SaveLeftoversTest : public ::testing::Test
{
protected:
    void Create(const std::vector<std::string>& names) const
    {
        for (const auto& name : names)
        {
            std::ofstream(folder / name) << "x";
        }
    }
    SaveLeftovers Look() const { return SaveLeftovers(stdext::from_utf8(folder.string())); }

    TestSupport::TemporaryFolder temporaryFolder;
    const fs::path folder = temporaryFolder.Path();
};

using Outcome = DataModels::SaveRecovery::Outcome;

// Leftovers that no complete record of a save explains; the walk over a save's crash points covers the rest.
struct Case
{
    std::vector<std::string> files;
    Outcome outcome;
    // A word the description must hold.
    const wchar_t* description;
    bool isSaveRefused;
};

TEST_F(SaveLeftoversTest, TellsWhatRecoveringFromLeftoversWithoutACompleteRecordDoes)
{
    const std::vector<Case> cases{
        {{"META.IMG", "SAMPLE.IMG"}, Outcome::Nothing, L"", false},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-new", "SAMPLE.IMG.velmora-new"},
         Outcome::RemovesUnfinishedFiles,
         L"removes the unfinished files",
         false},
        // A record cut short by a crash: nothing was renamed yet, but the record still blocks a save.
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-new", "velmora-save-record"},
         Outcome::RemovesUnfinishedFiles,
         L"the pair in place is the one from before",
         true},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-backup", "SAMPLE.IMG.velmora-backup"},
         Outcome::CannotTell,
         L"without the record of a save",
         true},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-backup", "velmora-save-record"},
         Outcome::CannotTell,
         L"the record of the save is damaged",
         true},
        // A save of "META.IMG" alone keeps no record: its backup beside another "META.IMG" is the old file
        // after the new one took its place, and with none in place it goes back.
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-backup"},
         Outcome::KeepsNewPair,
         L"puts the new pair in place",
         true},
        {{"SAMPLE.IMG", "META.IMG.velmora-backup", "META.IMG.velmora-new"},
         Outcome::RestoresOldPair,
         L"puts the pair from before back",
         true},
        // No such save backs up "SAMPLE.IMG" or writes a new one.
        {{"META.IMG", "SAMPLE.IMG", "SAMPLE.IMG.velmora-backup"},
         Outcome::CannotTell,
         L"without the record of a save",
         true},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-backup", "SAMPLE.IMG.velmora-new"},
         Outcome::CannotTell,
         L"without the record of a save",
         true},
    };
    for (const Case& test : cases)
    {
        fs::remove_all(folder);
        fs::create_directory(folder);
        Create(test.files);
        const SaveLeftovers leftovers = Look();
        SCOPED_TRACE(stdext::to_utf8(leftovers.ListFileNames()));
        EXPECT_EQ(leftovers.GetRecovery().GetOutcome(), test.outcome);
        EXPECT_EQ(leftovers.IsClean(), test.outcome == Outcome::Nothing);
        EXPECT_NE(leftovers.Describe().find(test.description), stdext::tstring::npos) << leftovers.Describe();
        EXPECT_EQ(leftovers.IsSaveRefused(), test.isSaveRefused);
    }
}

TEST_F(SaveLeftoversTest, ListsTheFilesLeftBackupsFirstAndTheRecordLast)
{
    Create({"velmora-save-record", "SAMPLE.IMG.velmora-new", "META.IMG.velmora-backup"});
    EXPECT_EQ(Look().ListFileNames(),
              L"META.IMG.velmora-backup, SAMPLE.IMG.velmora-new, velmora-save-record");
}

TEST_F(SaveLeftoversTest, AMissingFolderHasNone)
{
    const SaveLeftovers leftovers(stdext::from_utf8((folder / "absent").string()));
    EXPECT_TRUE(leftovers.IsClean());
    EXPECT_EQ(leftovers.GetRecovery().GetOutcome(), Outcome::Nothing);
}

} // namespace
} // namespace Velmora::Core::Tools
