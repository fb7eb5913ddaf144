/*
 * Checks file streams against real files in a temporary folder: opening modes, reading, writing,
 * seeking, sharing between openers and failures while transferring. Streams are opened by wide
 * path, while the helpers prepare and inspect the same file by narrow path, so the results do not
 * rest on the stream alone. Failing actions go through a helper that returns their result code.
 * For short reads, short writes and a full disk the tests use a named pipe, a file-size limit and
 * a Linux device that refuses data.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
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

// Win32 code 32, which is 0x20, in HRESULT form.
constexpr HRESULT SharingViolation = static_cast<HRESULT>(0x80070020);

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (const int value : values)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The result code of the ComException that the action raises, which names this file.
HRESULT ResultCodeOf(const std::function<void()>& action)
{
    const Velmora::TestSupport::ComFailure failure = Velmora::TestSupport::ComFailureOf(action);
    if (failure.isRaised)
    {
        // Checked only after a failure. An action that succeeds yields S_OK, which the sharing
        // test below relies on.
        EXPECT_EQ(failure.fileName, L"FileStream.cpp");
    }
    return failure.resultCode;
}

class FileStreamTest : public testing::Test
{
protected:
    // Comes first because both paths are derived from it; members are initialised in the order
    // they are declared.
    TemporaryFolder folder;
    const std::string filePath = folder.Path("data.bin").string();
    const std::wstring widePath = folder.WidePath("data.bin");
};

TEST_F(FileStreamTest, ReadStopsAtTheEndOfTheFileWithoutAnError)
{
    WriteBytes(filePath, Bytes({1, 2, 3, 4, 5}));
    FileStream stream(widePath, Stream::Mode::Read);
    std::array<std::byte, 8> buffer{};
    EXPECT_EQ(stream.Read(3, buffer.data()), 3u);
    // Only two of the five bytes are left after the first read, so the count falls short of the
    // request. They land at the start of the buffer, over the earlier ones.
    EXPECT_EQ(stream.Read(8, buffer.data()), 2u);
    EXPECT_EQ(buffer[0], std::byte{4});
    EXPECT_EQ(buffer[1], std::byte{5});
    EXPECT_EQ(stream.Read(8, buffer.data()), 0u);
    EXPECT_EQ(stream.GetPosition(), 5);
    EXPECT_EQ(stream.GetSize(), 5);
}

TEST_F(FileStreamTest, StreamThatIsNotOpenRefusesEveryFileOperation)
{
    FileStream stream;
    std::array<std::byte, 4> buffer{};
    EXPECT_FALSE(stream.IsOpen());
    // A stream that is not open reports ReadWrite and position 0; these two queries do not fail,
    // unlike the operations below.
    EXPECT_EQ(stream.GetMode(), Stream::Mode::ReadWrite);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(ResultCodeOf([&] { stream.GetSize(); }), E_FAIL);
    EXPECT_EQ(ResultCodeOf([&] { stream.Seek(0, Stream::Origin::Begin); }), E_FAIL);
    EXPECT_EQ(ResultCodeOf([&] { stream.Read(4, buffer.data()); }), E_FAIL);
    EXPECT_EQ(ResultCodeOf([&] { stream.Write(4, buffer.data()); }), E_FAIL);
    EXPECT_EQ(ResultCodeOf([&] { stream.Flush(); }), E_FAIL);
}

TEST_F(FileStreamTest, ModesChooseTheDispositionAndTheAllowedTransfers)
{
    std::array<std::byte, 4> buffer{};
    // Reading never creates a file: the missing one gives Win32 code 2, file not found. ReadWrite
    // below does create it.
    EXPECT_EQ(ResultCodeOf([&] { FileStream(widePath, Stream::Mode::Read); }),
              static_cast<HRESULT>(0x80070002));

    FileStream stream(widePath, Stream::Mode::ReadWrite);
    stream.Write(4, Bytes({9, 8, 7, 6}).data());
    // Reading and writing share one position, which stands at 4 after the write, so it has to go
    // back before the bytes can be read.
    stream.Seek(0, Stream::Origin::Begin);
    EXPECT_EQ(stream.Read(4, buffer.data()), 4u);
    EXPECT_EQ(buffer[3], std::byte{6});

    // Opens again without closing first, which also ends the previous use. The size of 4 shows
    // that Read keeps the contents.
    stream.Open(widePath, Stream::Mode::Read);
    EXPECT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(ResultCodeOf([&] { stream.Write(1, buffer.data()); }), E_FAIL);

    stream.Open(widePath, Stream::Mode::Write);
    // Write mode empties an existing file as it opens it.
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(ResultCodeOf([&] { stream.Read(1, buffer.data()); }), E_FAIL);
    // The buffer still holds 9, 8, 7, 6 from the earlier read, so the file ends up with 9 and 8.
    stream.Write(2, buffer.data());
    stream.Flush();
    stream.Close();
    EXPECT_EQ(ReadBytes(filePath), Bytes({9, 8}));
}

TEST_F(FileStreamTest, FailedOpenKeepsTheRequestedModeAndStaysClosed)
{
    FileStream stream;
    EXPECT_EQ(ResultCodeOf([&] { stream.Open(widePath, Stream::Mode::Read); }),
              static_cast<HRESULT>(0x80070002));
    EXPECT_FALSE(stream.IsOpen());
    // The requested mode is stored even though opening failed, so the mode alone does not tell
    // whether the stream is open.
    EXPECT_EQ(stream.GetMode(), Stream::Mode::Read);

    // Not one of the modes used for opening. It is refused with E_UNEXPECTED, yet it is remembered
    // like a valid one.
    const auto badMode = static_cast<Stream::Mode>(0x20000000u);
    EXPECT_EQ(ResultCodeOf([&] { stream.Open(widePath, badMode); }), E_UNEXPECTED);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetMode(), badMode);

    // A missing folder gives Win32 code 3, path not found, as distinct from code 2 for a missing
    // file. Opening a folder itself, as below, gives code 5, access denied.
    const std::wstring missingFolder = folder.WidePath("absent/data.bin");
    EXPECT_EQ(ResultCodeOf([&] { stream.Open(missingFolder, Stream::Mode::Write); }),
              static_cast<HRESULT>(0x80070003));
    EXPECT_EQ(ResultCodeOf([&] { stream.Open(folder.WidePath() + L"/", Stream::Mode::Read); }),
              static_cast<HRESULT>(0x80070005));
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(FileStreamTest, CloseResetsTheModeAndMayBeRepeated)
{
    FileStream stream(widePath, Stream::Mode::Write);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetMode(), Stream::Mode::ReadWrite);
    stream.Close();
    EXPECT_EQ(stream.GetMode(), Stream::Mode::ReadWrite);
}

TEST_F(FileStreamTest, OpenOnAnOpenStreamReleasesTheFirstFile)
{
    FileStream stream(widePath, Stream::Mode::Write);
    stream.Open(folder.WidePath("other.bin"), Stream::Mode::Write);
    // This would be a sharing violation if the stream still held the first file for writing.
    EXPECT_NO_THROW(FileStream(widePath, Stream::Mode::Read));
}

TEST_F(FileStreamTest, SeekBeyondTheEndExtendsTheFileAndBeforeTheStartFails)
{
    FileStream stream(widePath, Stream::Mode::ReadWrite);
    // Moves past the end of an empty file. The write then puts its byte at offset 3, which makes
    // the size 4, and the skipped bytes read as zero.
    stream.Seek(3, Stream::Origin::Begin);
    stream.Write(1, Bytes({0x7F}).data());
    EXPECT_EQ(stream.GetSize(), 4);
    stream.Seek(-2, Stream::Origin::Current);
    EXPECT_EQ(stream.GetPosition(), 2);
    // From position 2 a step of -3 would lead to -1. The seek is refused as an invalid parameter
    // and the position stays where it was.
    EXPECT_EQ(ResultCodeOf([&] { stream.Seek(-3, Stream::Origin::Current); }),
              static_cast<HRESULT>(0x80070057));
    EXPECT_EQ(stream.GetPosition(), 2);
    stream.Close();
    EXPECT_EQ(ReadBytes(filePath), Bytes({0, 0, 0, 0x7F}));
}

TEST_F(FileStreamTest, BackslashesSeparateFolders)
{
    ASSERT_EQ(::mkdir(folder.Path("sub").c_str(), 0777), 0);
    // The temporary stream closes at the end of this statement, before the file is read back
    // through a path with a forward slash.
    FileStream(folder.WidePath("sub") + L"\\file.bin", Stream::Mode::Write).Write(1, Bytes({5}).data());
    EXPECT_EQ(ReadBytes(folder.Path("sub/file.bin")), Bytes({5}));
}

TEST_F(FileStreamTest, AWriterAndASecondOpenerRefuseEachOtherAndTheFileStaysIntact)
{
    constexpr std::array modes{Stream::Mode::Read, Stream::Mode::Write, Stream::Mode::ReadWrite};
    const auto original = Bytes({1, 2, 3});
    for (const auto holderMode : modes)
    {
        for (const auto secondMode : modes)
        {
            SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(holderMode) << " then "
                                            << static_cast<std::uint32_t>(secondMode));
            // Written anew for each of the nine combinations, so one round cannot affect the next.
            WriteBytes(filePath, original);
            {
                FileStream holder(widePath, holderMode);
                // Opening in Write mode emptied the file, so the holder puts the three bytes back;
                // otherwise the size and content checks below could not hold.
                if (holderMode == Stream::Mode::Write)
                {
                    holder.Write(original.size(), original.data());
                }
                FileStream second;
                // Two readers are the only pair that may have the file open together.
                const bool bothRead = holderMode == Stream::Mode::Read && secondMode == Stream::Mode::Read;
                EXPECT_EQ(ResultCodeOf([&] { second.Open(widePath, secondMode); }),
                          bothRead ? S_OK : SharingViolation);
                EXPECT_EQ(second.IsOpen(), bothRead);
                // A refused opener must not have emptied the file. This matters most when the
                // second mode is Write, which truncates only if the open is granted.
                EXPECT_EQ(holder.GetSize(), 3);
            }
            EXPECT_EQ(ReadBytes(filePath), original);
        }
    }
    // The streams above are closed, so no claim on the file may remain.
    EXPECT_NO_THROW(FileStream(widePath, Stream::Mode::Read));
}

TEST_F(FileStreamTest, ReadContinuesAcrossShortCountsUntilTheEnd)
{
    // A named pipe returns whatever is there at the moment, so one system read can give fewer
    // bytes than requested before the end is reached.
    ASSERT_EQ(::mkfifo(filePath.c_str(), 0600), 0);
    std::thread writer(
        [&]
        {
            // Opening a pipe for writing waits until someone opens it for reading, so this has to
            // run beside the stream's own open.
            const int descriptor = ::open(filePath.c_str(), O_WRONLY);
            ASSERT_GE(descriptor, 0);
            EXPECT_EQ(::write(descriptor, "abc", 3), 3);
            // Waits (bounded) until the reader has drained the pipe, so that its read returns short.
            int pending = 1;
            // At most 5000 rounds of one millisecond, about five seconds. FIONREAD reports the
            // bytes not yet read, and the loop ends once that number is zero.
            for (int attempt = 0; attempt < 5000 && pending > 0; ++attempt)
            {
                ::ioctl(descriptor, FIONREAD, &pending);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(::write(descriptor, "def", 3), 3);
            ::close(descriptor);
        });
    FileStream stream(widePath, Stream::Mode::Read);
    std::array<char, 16> buffer{};
    // The first three bytes must not end the read. It goes on to the next three and stops only
    // when the writer closes its end, which gives 6 of the 16 requested.
    EXPECT_EQ(stream.Read(buffer.size(), buffer.data()), 6u);
    writer.join();
    // The buffer began as zeros and only six places were filled, so the text is terminated.
    EXPECT_EQ(std::string(buffer.data()), "abcdef");
}

// Lowers the file-size limit and ignores its signal for one test, so that a write is cut short.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit changes. The hard limit stays, because an ordinary process could not
        // raise it again afterwards.
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
        // By default this signal ends the process. When it is ignored, a write at the limit
        // returns an error that the stream can report.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the limit before the signal handler, so there is no moment when the low limit
    // applies together with the default action.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }

private:
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
};

TEST_F(FileStreamTest, WriteCutShortRaisesInsteadOfPassingForComplete)
{
    const std::vector<std::byte> data(4096, std::byte{0x55});
    HRESULT result = S_OK;
    {
        // Applies to the whole process, so it lives only in this block. Declared before the
        // stream, it is lifted after the stream has closed, and the checks run outside it.
        const FileSizeLimit limit(1000);
        FileStream stream(widePath, Stream::Mode::Write);
        result = ResultCodeOf([&] { stream.Write(data.size(), data.data()); });
    }
    // Win32 code 31, a general failure. The first 1000 of the 4096 bytes did reach the file and
    // stay there, so a caller has to expect partial content after this error.
    EXPECT_EQ(result, static_cast<HRESULT>(0x8007001F));
    EXPECT_EQ(ReadBytes(filePath).size(), 1000u);
}

TEST_F(FileStreamTest, WriteOntoAFullDeviceRaisesDiskFull)
{
    // This Linux device opens normally but answers writes with "no space left", which must arrive
    // as Win32 code 112, disk full.
    FileStream stream(L"/dev/full", Stream::Mode::Write);
    const std::vector<std::byte> data(64);
    EXPECT_EQ(ResultCodeOf([&] { stream.Write(data.size(), data.data()); }),
              static_cast<HRESULT>(0x80070070));
}

} // namespace
} // namespace Orbilex::Core
