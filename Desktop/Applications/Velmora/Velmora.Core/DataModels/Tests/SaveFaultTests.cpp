#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "DataModels/SaveRecovery.h"
#include "FileCallFaults.h"
#include "ImageTestNames.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ResultCodeText.h"

// Nothing is lost on save: a save that fails at any one of its file calls leaves the previous pair in the
// folder byte for byte and no other file, on a filesystem with hard links and on one without; a save that
// stops at any one of its file calls (every call from there on failing, or the process killed) leaves
// files from which the recovery puts the old or the new pair in place, byte for byte, never a mix; and a
// save that has returned has flushed both new files before putting them in place and the folder after, so
// that the new pair is complete even if the process ends right then.

namespace Velmora::Core::DataModels
{
namespace
{

using Testing::FileCallFaults;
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
        return {ReadBytes(folder / "META.IMG"), ReadBytes(folder / "SAMPLE.IMG")};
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

// The only failures that a save may pass over: removing a backup or the save's record once the new pair is
// in place, and closing the folder it has flushed.
bool MayBeIgnored(const FileCallFaults::Call& call)
{
    const bool leftover =
        call.path.ends_with(".velmora-backup") || call.path.ends_with("/velmora-save-record");
    return (call.function == "unlink" && leftover) || (call.function == "close" && call.path.ends_with("/"));
}

// With or without hard links; a save of new data and records, or one of records alone, which replaces
// "META.IMG" and leaves "SAMPLE.IMG" as it is.
struct SaveKind
{
    bool hardLinks;
    bool recordsOnly;
};

class SaveFaults : public testing::TestWithParam<SaveKind>
{
protected:
    SaveFaults() : hardLinks(GetParam().hardLinks), recordsOnly(GetParam().recordsOnly)
    {
        SampleImage old;
        Testing::ImageFixture::AddSample(old, L"Old", 50, 0x33);
        std::filesystem::create_directory(root.Path("old"));
        old.Save(root.WidePath("old"));
        oldPair = Pair::In(root.Path("old"));
        if (!recordsOnly)
        {
            Testing::ImageFixture::Build(image);
        }
        const std::string folder = FolderWithTheOldPair(0);
        ImageToSave(folder).Save(root.WidePath(folder));
        newPair = Pair::In(root.Path(folder));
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

    // The image whose save into the folder is tested: a records-only save needs the pair read from there.
    const SampleImage& ImageToSave(const std::string& folder)
    {
        if (recordsOnly)
        {
            image.Load(root.WidePath(folder));
            image.GetSamples()[0]->SetName(L"Renamed");
        }
        return image;
    }

    // A records-only save never touches "SAMPLE.IMG", whatever became of the save.
    void ExpectSampleImageUntouched(const std::string& folder) const
    {
        if (recordsOnly)
        {
            EXPECT_TRUE(std::filesystem::equivalent(root.Path(folder) / "SAMPLE.IMG",
                                                    root.Path("old") / "SAMPLE.IMG"));
        }
    }

    const bool hardLinks;
    const bool recordsOnly;
    TemporaryFolder root;
    SampleImage image;
    Pair oldPair;
    Pair newPair;
};

TEST_P(SaveFaults, AFailureAtAnyStepLeavesThePreviousPairAndNoOtherFile)
{
    ASSERT_NE(oldPair, newPair);
    int failing = 1;
    for (;; ++failing)
    {
        const std::string folder = FolderWithTheOldPair(failing);
        const SampleImage& saved = ImageToSave(folder);
        FileCallFaults::Arm(failing, EIO, hardLinks);
        bool wasSaved = false;
        try
        {
            saved.Save(root.WidePath(folder));
            wasSaved = true;
        }
        catch (const Orbilex::Core::ComException& exception)
        {
            EXPECT_EQ(exception.GetResultCode(), IoDeviceError);
            EXPECT_EQ(exception.GetDescription(), Orbilex::Core::FormatResultCode(IoDeviceError));
        }
        const std::vector<FileCallFaults::Call> calls = FileCallFaults::Disarm();
        const FileCallFaults::Call* failed = FailedCall(calls);
        ExpectSampleImageUntouched(folder);
        if (failed == nullptr)
        {
            // The save made fewer calls than the number that was to fail: it ran to its end.
            EXPECT_TRUE(wasSaved);
            EXPECT_EQ(Pair::In(root.Path(folder)), newPair);
            EXPECT_EQ(root.Entries(folder), PairOnly);
            break;
        }
        SCOPED_TRACE("call " + std::to_string(failing) + " failed: " + Describe(*failed));
        if (wasSaved)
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
    // Writing, flushing and closing each file, keeping a backup of each and renaming each at the least.
    EXPECT_GT(failing, recordsOnly ? 6 : 12);
}

// Saves the image in a child process, after the preparation given, and returns how the child ended (as
// waitpid reports it). No destructor runs and no buffer is flushed on the way out: what is on disk is what
// Save put there.
int SaveInAChildProcess(const SampleImage& image, const stdext::tstring& path,
                        const std::function<void()>& prepare)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        prepare();
        int status = 1;
        try
        {
            image.Save(path);
            status = 0;
        }
        catch (...)
        {
        }
        ::_exit(status);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}

// Recovers the folder that a stopped save left and checks that it holds one whole pair and nothing else;
// returns whether that is the new pair.
bool RecoversAWholePair(const TemporaryFolder& root, const std::string& folder, const Pair& oldPair,
                        const Pair& newPair)
{
    const SaveRecovery recovery(root.WidePath(folder));
    EXPECT_NE(recovery.GetOutcome(), SaveRecovery::Outcome::CannotTell)
        << stdext::to_utf8(recovery.GetReason());
    recovery.Run();
    const Pair recovered = Pair::In(root.Path(folder));
    EXPECT_TRUE(recovered == oldPair || recovered == newPair) << "a mixed pair";
    EXPECT_EQ(root.Entries(folder), PairOnly);
    EXPECT_EQ(SaveRecovery(root.WidePath(folder)).GetOutcome(), SaveRecovery::Outcome::Nothing);
    return recovered == newPair;
}

TEST_P(SaveFaults, ASaveStoppedAtAnyStepIsRecoveredToTheOldOrTheNewPair)
{
    bool wasNewPairRecovered = false;
    for (int stopping = 1;; ++stopping)
    {
        const std::string folder = FolderWithTheOldPair(stopping);
        const SampleImage& saved = ImageToSave(folder);
        FileCallFaults::Arm(stopping, EIO, hardLinks, FileCallFaults::Fault::Stops);
        bool wasSaved = false;
        try
        {
            saved.Save(root.WidePath(folder));
            wasSaved = true;
        }
        catch (const Orbilex::Core::ComException&)
        {
        }
        const std::vector<FileCallFaults::Call> calls = FileCallFaults::Disarm();
        const FileCallFaults::Call* stopped = FailedCall(calls);
        if (stopped == nullptr)
        {
            EXPECT_TRUE(wasSaved);
            EXPECT_EQ(Pair::In(root.Path(folder)), newPair);
            break;
        }
        SCOPED_TRACE("stopped at call " + std::to_string(stopping) + ": " + Describe(*stopped));
        const bool isNew = RecoversAWholePair(root, folder, oldPair, newPair);
        ExpectSampleImageUntouched(folder);
        // Once the new pair has been recovered, every later stop has it complete as well.
        EXPECT_TRUE(isNew || !wasNewPairRecovered);
        wasNewPairRecovered = wasNewPairRecovered || isNew;
        ASSERT_LT(stopping, 200) << "the save does not come to an end";
    }
    EXPECT_TRUE(wasNewPairRecovered);
}

// As above, with a real process killed before each file call in turn: what is on disk is what the save
// put there, with no clean-up on the way out.
TEST_P(SaveFaults, ASaveKilledAtAnyStepIsRecoveredToTheOldOrTheNewPair)
{
    int recoveredNew = 0;
    int recoveredOld = 0;
    for (int killing = 1;; ++killing)
    {
        const std::string folder = FolderWithTheOldPair(killing);
        const stdext::tstring path = root.WidePath(folder);
        const int status = SaveInAChildProcess(
            ImageToSave(folder), path,
            [&] { FileCallFaults::Arm(killing, 0, hardLinks, FileCallFaults::Fault::Kills); });
        if (WIFEXITED(status))
        {
            // The save made fewer calls than the one that was to kill it.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(Pair::In(root.Path(folder)), newPair);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        SCOPED_TRACE("killed before call " + std::to_string(killing));
        ++(RecoversAWholePair(root, folder, oldPair, newPair) ? recoveredNew : recoveredOld);
        ExpectSampleImageUntouched(folder);
        ASSERT_LT(killing, 200) << "the save does not come to an end";
    }
    EXPECT_GT(recoveredOld, 0);
    EXPECT_GT(recoveredNew, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults,
                         testing::Values(SaveKind{true, false}, SaveKind{false, false}, SaveKind{true, true},
                                         SaveKind{false, true}),
                         [](const testing::TestParamInfo<SaveKind>& info)
                         {
                             return std::string(info.param.recordsOnly ? "RecordsOnly" : "Full") +
                                    (info.param.hardLinks ? "WithHardLinks" : "WithoutHardLinks");
                         });

// The position of the first recorded call of the function on the path after the position given, or the
// number of calls.
std::size_t PositionOf(const std::vector<FileCallFaults::Call>& calls, const std::string& function,
                       const std::string& path, std::size_t after = 0)
{
    const auto found = std::find_if(
        calls.begin() + static_cast<std::ptrdiff_t>(std::min(after, calls.size())), calls.end(),
        [&](const FileCallFaults::Call& call) { return call.function == function && call.path == path; });
    return static_cast<std::size_t>(found - calls.begin());
}

TEST(SaveDurability, BothFilesAreFlushedBeforeTheyReplaceTheOldOnesAndTheFolderAfter)
{
    TemporaryFolder folder;
    SampleImage image;
    Testing::ImageFixture::Build(image);
    image.Save(folder.WidePath());
    // Changed data, so that the save replaces both files.
    image.GetSampleData()[0] ^= 0xFF;
    FileCallFaults::Arm(0, 0);
    image.Save(folder.WidePath());
    const std::vector<FileCallFaults::Call> calls = FileCallFaults::Disarm();

    const std::string root = folder.Path().string() + "/";
    const std::size_t lastRename =
        PositionOf(calls, "rename", root + "META.IMG.velmora-new -> " + root + "META.IMG");
    ASSERT_LT(lastRename, calls.size());
    const std::size_t folderFlush = PositionOf(calls, "fsync", root, lastRename);
    ASSERT_LT(folderFlush, calls.size());
    // The record, and the folder with it, reach the device before the first old file gets a second name.
    const std::size_t recordFlush = PositionOf(calls, "fsync", root + "velmora-save-record");
    const std::size_t firstLink =
        PositionOf(calls, "link", root + "META.IMG -> " + root + "META.IMG.velmora-backup");
    EXPECT_LT(recordFlush, PositionOf(calls, "fsync", root));
    EXPECT_LT(PositionOf(calls, "fsync", root), firstLink);
    ASSERT_LT(firstLink, calls.size());
    for (const std::string name : {"META.IMG", "SAMPLE.IMG"})
    {
        SCOPED_TRACE(name);
        const std::string newFile = root + name + ".velmora-new";
        const std::size_t flush = PositionOf(calls, "fsync", newFile);
        const std::size_t replace = PositionOf(calls, "rename", newFile + " -> " + root + name);
        ASSERT_LT(replace, calls.size());
        EXPECT_LT(flush, recordFlush);
        EXPECT_LT(replace, folderFlush);
    }
    // After the folder is flushed only the backups go; the new pair is final by then.
    for (std::size_t i = folderFlush + 1; i < calls.size(); ++i)
    {
        EXPECT_TRUE(calls[i].function == "close" || MayBeIgnored(calls[i])) << Describe(calls[i]);
    }
}

// The file calls of a save of a renamed sample into the folder the pair was saved to.
std::vector<FileCallFaults::Call> RecordsOnlySaveCalls(const TemporaryFolder& folder)
{
    SampleImage image;
    Testing::ImageFixture::Build(image);
    image.Save(folder.WidePath());
    image.GetSamples()[0]->SetName(L"Renamed");
    FileCallFaults::Arm(0, 0);
    image.Save(folder.WidePath());
    return FileCallFaults::Disarm();
}

TEST(SaveDurability, ARecordsOnlySaveMakesNoFileCallOnSampleImage)
{
    TemporaryFolder folder;
    const std::vector<FileCallFaults::Call> calls = RecordsOnlySaveCalls(folder);
    const std::string root = folder.Path().string() + "/";
    EXPECT_LT(PositionOf(calls, "rename", root + "META.IMG.velmora-new -> " + root + "META.IMG"),
              calls.size());
    for (const FileCallFaults::Call& call : calls)
    {
        EXPECT_EQ(call.path.find("SAMPLE.IMG"), std::string::npos) << Describe(call);
    }
}

// One file replaced by one rename needs no record to tie it to another: the new "META.IMG" reaches the device
// before it is renamed into place, the folder after, and nothing else is flushed.
TEST(SaveDurability, ARecordsOnlySaveFlushesTheNewMetaImageBeforeItsRenameAndTheFolderAfter)
{
    TemporaryFolder folder;
    const std::vector<FileCallFaults::Call> calls = RecordsOnlySaveCalls(folder);
    const std::string root = folder.Path().string() + "/";
    const std::string newFile = root + "META.IMG.velmora-new";

    std::vector<std::string> flushed;
    for (const FileCallFaults::Call& call : calls)
    {
        EXPECT_EQ(call.path.find("velmora-save-record"), std::string::npos) << Describe(call);
        if (call.function == "fsync")
        {
            flushed.push_back(call.path);
        }
    }
    EXPECT_EQ(flushed, (std::vector<std::string>{newFile, root}));
    const std::size_t replace = PositionOf(calls, "rename", newFile + " -> " + root + "META.IMG");
    ASSERT_LT(replace, calls.size());
    EXPECT_LT(PositionOf(calls, "fsync", newFile), replace);
    EXPECT_LT(replace, PositionOf(calls, "fsync", root));
}

TEST(SaveDurability, APairSavedRightBeforeTheProcessEndsIsComplete)
{
    TemporaryFolder folder;
    SampleImage image;
    Testing::ImageFixture::Build(image);
    std::filesystem::create_directory(folder.Path("reference"));
    image.Save(folder.WidePath("reference"));
    std::filesystem::create_directory(folder.Path("crash"));
    const stdext::tstring crashFolder = folder.WidePath("crash");

    const int status = SaveInAChildProcess(image, crashFolder, [] {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Pair::In(folder.Path("crash")), Pair::In(folder.Path("reference")));
    EXPECT_EQ(folder.Entries("crash"), PairOnly);
}

} // namespace
} // namespace Velmora::Core::DataModels
