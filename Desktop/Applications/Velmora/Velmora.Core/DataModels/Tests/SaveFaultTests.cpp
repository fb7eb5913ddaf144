#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "FileCallFaults.h"
#include "ImageFixture.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ResultCodeText.h"
#include "Orbilex/Core/ResultCodes.h"
#include "TestFolder.h"

// Nothing is lost on save: a save that fails at any one of its file calls leaves the previous pair in the
// folder byte for byte and no other file, on a filesystem with hard links and on one without; and a save
// that has returned has flushed both new files before putting them in place and the folder after, so that
// the new pair is complete even if the process ends right then.

namespace Velmora::Core::DataModels
{
namespace
{

using Testing::FileCallFaults;
using Testing::TestFolder;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> PairOnly{"META.IMG", "SAMPLE.IMG"};
constexpr Orbilex::Core::HRESULT IoDeviceError =
    Orbilex::Core::HRESULT_FROM_WIN32(Orbilex::Core::Win32Error::IoDevice);

struct Pair
{
    Bytes meta;
    Bytes data;

    static Pair In(const std::filesystem::path& folder)
    {
        return {TestFolder::ReadBytes(folder / "META.IMG"), TestFolder::ReadBytes(folder / "SAMPLE.IMG")};
    }
    friend bool operator==(const Pair&, const Pair&) = default;
};

std::string Describe(const FileCallFaults::Call& call)
{
    return call.function + " " + call.path;
}

const FileCallFaults::Call* FailedCall(const std::vector<FileCallFaults::Call>& calls)
{
    const auto found = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.failed; });
    return found == calls.end() ? nullptr : &*found;
}

// The only failures that a save may pass over: removing a backup once the new pair is in place, and
// closing the folder it has flushed.
bool MayBeIgnored(const FileCallFaults::Call& call)
{
    const bool backup = call.path.ends_with(".velmora-backup");
    return (call.function == "unlink" && backup) || (call.function == "close" && call.path.ends_with("/"));
}

class SaveFaults : public testing::TestWithParam<bool>
{
protected:
    SaveFaults()
    {
        SampleImage old;
        Testing::ImageFixture::AddSample(old, L"Old", 50, 0x33);
        std::filesystem::create_directory(root.Path("old"));
        old.Save(root.WidePath("old"));
        oldPair = Pair::In(root.Path("old"));
        Testing::ImageFixture::Build(image);
        std::filesystem::create_directory(root.Path("new"));
        image.Save(root.WidePath("new"));
        newPair = Pair::In(root.Path("new"));
    }

    // A folder holding the old pair, as second names of the files in "old": saves never write into the
    // files they replace, and the test compares with the bytes it read before.
    std::string FolderWithTheOldPair(int step) const
    {
        const std::string folder = "step-" + std::to_string(step);
        std::filesystem::create_directory(root.Path(folder));
        for (const std::string& name : PairOnly)
        {
            std::filesystem::create_hard_link(root.Path("old") / name, root.Path(folder) / name);
        }
        return folder;
    }

    TestFolder root;
    SampleImage image;
    Pair oldPair;
    Pair newPair;
};

TEST_P(SaveFaults, AFailureAtAnyStepLeavesThePreviousPairAndNoOtherFile)
{
    const bool hardLinks = GetParam();
    ASSERT_NE(oldPair, newPair);
    int failing = 1;
    for (;; ++failing)
    {
        const std::string folder = FolderWithTheOldPair(failing);
        FileCallFaults::Arm(failing, EIO, hardLinks);
        bool saved = false;
        try
        {
            image.Save(root.WidePath(folder));
            saved = true;
        }
        catch (const Orbilex::Core::ComException& exception)
        {
            EXPECT_EQ(exception.GetResultCode(), IoDeviceError);
            EXPECT_EQ(exception.GetDescription(), Orbilex::Core::FormatResultCode(IoDeviceError));
        }
        const std::vector<FileCallFaults::Call> calls = FileCallFaults::Disarm();
        const FileCallFaults::Call* failed = FailedCall(calls);
        if (failed == nullptr)
        {
            // The save made fewer calls than the number that was to fail: it ran to its end.
            EXPECT_TRUE(saved);
            EXPECT_EQ(Pair::In(root.Path(folder)), newPair);
            EXPECT_EQ(root.Entries(folder), PairOnly);
            break;
        }
        SCOPED_TRACE("call " + std::to_string(failing) + " failed: " + Describe(*failed));
        if (saved)
        {
            EXPECT_TRUE(MayBeIgnored(*failed));
            EXPECT_EQ(Pair::In(root.Path(folder)), newPair);
        }
        else
        {
            EXPECT_EQ(Pair::In(root.Path(folder)), oldPair);
            EXPECT_EQ(root.Entries(folder), PairOnly);
        }
        ASSERT_LT(failing, 200) << "the save does not come to an end";
    }
    // Writing, flushing and closing two files, keeping two backups and two renames at the least.
    EXPECT_GT(failing, 12);
}

INSTANTIATE_TEST_SUITE_P(Filesystems, SaveFaults, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "WithHardLinks" : "WithoutHardLinks"; });

// The position of the first recorded call of the function on the path, or the number of calls.
std::size_t PositionOf(const std::vector<FileCallFaults::Call>& calls, const std::string& function,
                       const std::string& path)
{
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [&](const FileCallFaults::Call& call)
                                    { return call.function == function && call.path == path; });
    return static_cast<std::size_t>(found - calls.begin());
}

TEST(SaveDurability, BothFilesAreFlushedBeforeTheyReplaceTheOldOnesAndTheFolderAfter)
{
    TestFolder folder;
    SampleImage image;
    Testing::ImageFixture::Build(image);
    image.Save(folder.WidePath());
    FileCallFaults::Arm(0, 0);
    image.Save(folder.WidePath());
    const std::vector<FileCallFaults::Call> calls = FileCallFaults::Disarm();

    const std::string root = folder.Path().string() + "/";
    const std::size_t folderFlush = PositionOf(calls, "fsync", root);
    ASSERT_LT(folderFlush, calls.size());
    for (const std::string name : {"META.IMG", "SAMPLE.IMG"})
    {
        SCOPED_TRACE(name);
        const std::string newFile = root + name + ".velmora-new";
        const std::size_t flush = PositionOf(calls, "fsync", newFile);
        const std::size_t replace = PositionOf(calls, "rename", newFile + " -> " + root + name);
        ASSERT_LT(replace, calls.size());
        EXPECT_LT(flush, replace);
        EXPECT_LT(replace, folderFlush);
    }
    // After the folder is flushed only the backups go; the new pair is final by then.
    for (std::size_t i = folderFlush + 1; i < calls.size(); ++i)
    {
        EXPECT_TRUE(calls[i].function == "close" || MayBeIgnored(calls[i])) << Describe(calls[i]);
    }
}

TEST(SaveDurability, APairSavedRightBeforeTheProcessEndsIsComplete)
{
    TestFolder folder;
    SampleImage image;
    Testing::ImageFixture::Build(image);
    std::filesystem::create_directory(folder.Path("reference"));
    image.Save(folder.WidePath("reference"));
    std::filesystem::create_directory(folder.Path("crash"));
    const stdext::tstring crashFolder = folder.WidePath("crash");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // No destructor, no buffer flushed on the way out: what is on disk is what Save put there.
        int status = 1;
        try
        {
            image.Save(crashFolder);
            status = 0;
        }
        catch (...)
        {
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Pair::In(folder.Path("crash")), Pair::In(folder.Path("reference")));
    EXPECT_EQ(folder.Entries("crash"), PairOnly);
}

} // namespace
} // namespace Velmora::Core::DataModels
