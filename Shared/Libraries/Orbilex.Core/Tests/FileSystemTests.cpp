/*
 * Exercises FileSystem on real entries in a temporary folder. The fixture lays down a two-byte
 * file, a folder and a symbolic link without a target before each test. The tests call FileSystem
 * with wide paths and check the outcome through FileSystem again or through POSIX calls on the
 * narrow path. Failures are compared as HRESULT codes, which ResultCodeOf takes from the exception
 * that an action raises.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileSystem.h"
#include "Orbilex/Core/TextHelpers.h"
#include "TestSupport/ComFailure.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"

namespace Orbilex::Core
{
namespace
{

using Velmora::TestSupport::ReadBytes;
using Velmora::TestSupport::TemporaryFolder;
using Velmora::TestSupport::WriteBytes;

// The result code of the ComException that the action raises, which names this file.
HRESULT ResultCodeOf(const std::function<void()>& action)
{
    const Velmora::TestSupport::ComFailure failure = Velmora::TestSupport::ComFailureOf(action);
    // Without an exception there is no file name to compare, so the caller's comparison of the
    // code decides alone.
    if (failure.isRaised)
    {
        EXPECT_EQ(failure.fileName, L"FileSystem.cpp");
    }
    return failure.resultCode;
}

// An HRESULT made from a Win32 error has 0x8007 in its high half and the error in its low half, so
// 0x80070002 carries error 2.
constexpr HRESULT FileNotFound = static_cast<HRESULT>(0x80070002);
constexpr HRESULT PathNotFound = static_cast<HRESULT>(0x80070003);

class FileSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteBytes(folder.Path("file"), std::vector<std::uint8_t>{1, 2});
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-built folder.
        ASSERT_EQ(::mkdir(folder.Path("folder").c_str(), 0777), 0);
        // The target is relative to the link's own folder, where no test creates it, so the link
        // exists but following it fails.
        ASSERT_EQ(::symlink("absent", folder.Path("dangling").c_str()), 0);
    }

    std::wstring Path(const std::string& name) const { return folder.WidePath(name); }

    TemporaryFolder folder;
};

TEST_F(FileSystemTest, QueriesTellWhatIsAtAPath)
{
    struct Case
    {
        const char* name;
        bool regularFile;
        bool directory;
        bool absent;
    };
    // The dangling link is none of the three: following it reaches neither a file nor a folder,
    // yet its name is taken. A missing parent, as in absent/absent, still counts as plain absence.
    constexpr Case cases[] = {
        {"file", true, false, false},          {"folder", false, true, false},
        {"dangling", false, false, false},     {"absent", false, false, true},
        {"absent/absent", false, false, true},
    };
    for (const auto& [name, regularFile, directory, absent] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileSystem::IsRegularFile(Path(name)), regularFile);
        EXPECT_EQ(FileSystem::IsDirectory(Path(name)), directory);
        EXPECT_EQ(FileSystem::IsAbsent(Path(name)), absent);
    }
    // Backslashes must work as separators here, and the parent step must lead back out of the
    // folder to the file.
    EXPECT_TRUE(FileSystem::IsRegularFile(Path("folder\\..\\file")));
    // A path that runs through a regular file is an error, not an absence.
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::IsAbsent(Path("file/inside")); }), PathNotFound);
}

TEST_F(FileSystemTest, HardLinkGivesTheFileASecondName)
{
    ASSERT_TRUE(FileSystem::TryCreateHardLink(Path("file"), Path("backup")));
    struct stat original
    {
    };
    struct stat link
    {
    };
    ASSERT_EQ(::stat(folder.Path("file").c_str(), &original), 0);
    ASSERT_EQ(::stat(folder.Path("backup").c_str(), &link), 0);
    // Two names with one inode number are the same file; a copy in this folder would have an inode
    // of its own.
    EXPECT_EQ(original.st_ino, link.st_ino);

    // The low half 0x50 is 80, file exists: a taken target name is refused, not replaced.
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::TryCreateHardLink(Path("file"), Path("backup")); }),
              static_cast<HRESULT>(0x80070050));
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::TryCreateHardLink(Path("absent"), Path("other")); }),
              FileNotFound);
    // A missing source gives 2 and a missing folder for the target gives 3, so the caller can tell
    // which side is at fault.
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::TryCreateHardLink(Path("file"), Path("absent/other")); }),
              PathNotFound);
}

TEST_F(FileSystemTest, HardLinkIntoAnotherFilesystemIsRefusedWithoutAnError)
{
    struct stat here
    {
    };
    struct stat there
    {
    };
    const std::string elsewhere = "/dev/shm";
    ASSERT_EQ(::stat(folder.Path().c_str(), &here), 0);
    // A hard link cannot cross filesystems, so the refusal shows only if the two places lie on
    // different devices.
    if (::stat(elsewhere.c_str(), &there) != 0 || here.st_dev == there.st_dev)
    {
        GTEST_SKIP() << "no second filesystem to link into";
    }
    // The process id keeps test programs that run at the same time from using one name.
    const std::string target = elsewhere + "/orbilex-core-link-" + std::to_string(::getpid());
    // Crossing a filesystem is answered with false, where the refusals in the test above raise an
    // exception.
    EXPECT_FALSE(FileSystem::TryCreateHardLink(Path("file"), stdext::from_utf8(target)));
    EXPECT_TRUE(FileSystem::IsAbsent(stdext::from_utf8(target)));
}

TEST_F(FileSystemTest, RenameReplacesTheTarget)
{
    WriteBytes(folder.Path("new"), std::vector<std::uint8_t>{9});
    FileSystem::Rename(Path("new"), Path("file"));
    EXPECT_TRUE(FileSystem::IsAbsent(Path("new")));
    // The file held 1 and 2 before, so a single 9 shows that the content came from the renamed
    // file.
    EXPECT_EQ(ReadBytes(folder.Path("file")), std::vector<std::uint8_t>{9});

    EXPECT_EQ(ResultCodeOf([&] { FileSystem::Rename(Path("absent"), Path("file")); }), FileNotFound);
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::Rename(Path("file"), Path("absent/file")); }), PathNotFound);
    // The failed renames must leave the existing file in place.
    EXPECT_TRUE(FileSystem::IsRegularFile(Path("file")));
}

TEST_F(FileSystemTest, RemoveFileAcceptsAnAbsentFileButNotAFolder)
{
    FileSystem::RemoveFile(Path("file"));
    EXPECT_TRUE(FileSystem::IsAbsent(Path("file")));
    // The file is already gone, so removing it twice must be as good as removing it once.
    EXPECT_NO_THROW(FileSystem::RemoveFile(Path("file")));
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::RemoveFile(Path("folder")); }),
              static_cast<HRESULT>(0x80070005));
    EXPECT_TRUE(FileSystem::IsDirectory(Path("folder")));
}

TEST_F(FileSystemTest, FlushDirectoryNeedsAFolder)
{
    EXPECT_NO_THROW(FileSystem::FlushDirectory(Path("folder")));
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::FlushDirectory(Path("absent")); }), FileNotFound);
    // Error 3 also stands for a path that exists but is no folder, while a missing one gives 2.
    EXPECT_EQ(ResultCodeOf([&] { FileSystem::FlushDirectory(Path("file")); }), PathNotFound);
}

} // namespace
} // namespace Orbilex::Core
