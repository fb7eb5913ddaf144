#include <gtest/gtest.h>

#include <filesystem>

#include "DataModels/FileReplacement.h"
#include "ExpectedFailure.h"
#include "Orbilex/Core/ResultCodes.h"
#include "TestFolder.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::HRESULT_FROM_WIN32;
using Testing::TestFolder;
namespace Win32Error = Orbilex::Core::Win32Error;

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
        TestFolder::WriteBytes(folder.Path("target"), OldBytes);
        TestFolder::WriteBytes(folder.Path("target.new"), NewBytes);
    }
    std::vector<std::uint8_t> Target() const { return TestFolder::ReadBytes(folder.Path("target")); }

    TestFolder folder;
};

TEST_F(FileReplacementSteps, RestoreAfterReplacePutsTheOldFileBack)
{
    WriteOldAndNew();
    FileReplacement replacement = Make();
    replacement.RequireReplaceable();
    replacement.KeepBackup();
    replacement.Replace();
    EXPECT_EQ(Target(), NewBytes);
    EXPECT_EQ(TestFolder::ReadBytes(folder.Path("target.backup")), OldBytes);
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
    TestFolder::WriteBytes(folder.Path("target.new"), NewBytes);
    FileReplacement replacement = Make();
    replacement.RequireReplaceable();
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
    std::filesystem::remove(folder.Path("target"));
    TestFolder::WriteBytes(folder.Path("target.backup"), OldBytes);
    Testing::ExpectFailure([&] { Make().RequireReplaceable(); }, HRESULT_FROM_WIN32(Win32Error::FileExists));
}

} // namespace
} // namespace Velmora::Core::DataModels
