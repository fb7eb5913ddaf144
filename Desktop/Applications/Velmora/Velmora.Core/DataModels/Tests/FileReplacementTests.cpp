/*
 * Takes a FileReplacement through its steps on real files in a temporary folder and checks which
 * names and bytes are left. The steps run in order: RequireReplaceable, KeepBackup, Replace, and
 * then either Restore to undo or DiscardBackup to settle. Comparing the folder's entries as well
 * as the target's bytes shows that no new or backup file stays behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DataModels/FileReplacement.h"
#include "ImageTestNames.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Different lengths and values, so a comparison tells which file the target holds.
const std::vector<std::uint8_t> OldBytes{1, 2, 3};
const std::vector<std::uint8_t> NewBytes{4, 5, 6, 7};

class FileReplacementSteps : public ::testing::Test
{
protected:
    FileReplacement Make() const
    {
        return FileReplacement(folder.WidePath("target"), folder.WidePath("target.new"),
                               folder.WidePath("target.backup"));
    }
    void WriteOldAndNew() const
    {
        WriteBytes(folder.Path("target"), OldBytes);
        WriteBytes(folder.Path("target.new"), NewBytes);
    }
    std::vector<std::uint8_t> Target() const { return ReadBytes(folder.Path("target")); }

    TemporaryFolder folder;
};

TEST_F(FileReplacementSteps, RestoreAfterReplacePutsTheOldFileBack)
{
    WriteOldAndNew();
    FileReplacement replacement = Make();
    replacement.RequireReplaceable();
    replacement.KeepBackup();
    replacement.Replace();
    EXPECT_EQ(Target(), NewBytes);
    // The backup has to hold the old bytes by now, as nothing else in the folder does and Restore
    // must bring them back.
    EXPECT_EQ(ReadBytes(folder.Path("target.backup")), OldBytes);
    replacement.Restore();
    EXPECT_EQ(Target(), OldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target"});
}

TEST_F(FileReplacementSteps, RestoreBeforeReplaceDropsOnlyTheExtraNames)
{
    WriteOldAndNew();
    FileReplacement replacement = Make();
    replacement.KeepBackup();
    replacement.Restore();
    EXPECT_EQ(Target(), OldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target"});
}

TEST_F(FileReplacementSteps, ATargetThatWasAbsentIsRemovedAgain)
{
    WriteBytes(folder.Path("target.new"), NewBytes);
    FileReplacement replacement = Make();
    replacement.RequireReplaceable();
    // There is no target to back up, so Restore has to undo the replacement by deleting the new
    // file instead of bringing an old one back.
    replacement.KeepBackup();
    replacement.Replace();
    EXPECT_EQ(Target(), NewBytes);
    replacement.Restore();
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(FileReplacementSteps, DiscardingTheBackupKeepsTheNewFile)
{
    WriteOldAndNew();
    FileReplacement replacement = Make();
    replacement.KeepBackup();
    replacement.Replace();
    replacement.DiscardBackup();
    EXPECT_EQ(Target(), NewBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target"});
}

TEST_F(FileReplacementSteps, RefusesAFolderTargetAndALeftBackup)
{
    std::filesystem::create_directory(folder.Path("target"));
    Testing::ExpectFailure([&] { Make().RequireReplaceable(); },
                           HRESULT_FROM_WIN32(Win32Error::AccessDenied));
    // With the folder gone there is no target at all, so the refusal below can come only from the
    // leftover backup.
    std::filesystem::remove(folder.Path("target"));
    WriteBytes(folder.Path("target.backup"), OldBytes);
    Testing::ExpectFailure([&] { Make().RequireReplaceable(); }, HRESULT_FROM_WIN32(Win32Error::FileExists));
}

} // namespace
} // namespace Velmora::Core::DataModels
