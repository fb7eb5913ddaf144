/*
 * Checks the messages about a pair of image files whose lengths do not fit the header's counts.
 * The header is handed over separately from the files, so only the lengths on disk matter and the
 * files need no real contents. The metadata length follows from the counts, while the sample file
 * has one fixed length. Messages about "META.IMG" come before those about "SAMPLE.IMG".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport/TemporaryFolder.h"
#include "Tools/PairFileLengths.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;
using TestSupport::TemporaryFolder;

// Opening the stream creates the file or empties an old one, and it must be closed before the
// resize, which needs an existing file. Growing it from zero fills it with zero bytes.
void Write(const TemporaryFolder& folder, const char* name, std::uintmax_t length)
{
    std::ofstream(folder.Path(name), std::ios::binary).close();
    std::filesystem::resize_file(folder.Path(name), length);
}

std::vector<std::wstring> Problems(const TemporaryFolder& folder, const SampleImage::MetaImageHeader& header)
{
    return PairFileLengths(folder.WidePath(), header).GetProblems();
}

TEST(PairFileLengths, TellsEveryFileOfAnotherLengthThanItsCountsNeed)
{
    const TemporaryFolder folder;
    // One multisample, two zones and one sample need 28 + 28 + 40 + 92 bytes.
    SampleImage::MetaImageHeader header;
    const std::uint32_t counts[] = {1, 0, 2, 1};
    // The four counts fill bytes 12 to 27, the end of the 28-byte header. The cast makes the
    // offset count bytes; without it, adding 12 would step over twelve whole headers.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&header) + 12, counts, sizeof counts);
    const struct
    {
        std::uintmax_t metaLength;
        std::uintmax_t sampleLength;
        std::vector<std::wstring> problems;
    } cases[] = {
        {188, 16'777'216, {}},
        {200,
         16'777'216,
         {L"\"META.IMG\" holds 200 bytes, but its header's counts need 188; the bytes beyond were not "
          L"read."}},
        {187,
         16'777'216,
         {L"\"META.IMG\" holds 187 bytes, but its header's counts need 188; the records it lacks were read "
          L"as new "
          L"records."}},
        {188,
         1'000'000,
         {L"\"SAMPLE.IMG\" holds 1000000 bytes instead of 16777216; the sample data it lacks reads as "
          L"silence."}},
        // A header cut after its multisample count: the counts it holds still need their records.
        {16,
         16'777'217,
         {L"\"META.IMG\" holds 16 bytes, less than its 28-byte header; the header fields it lacks were read "
          L"as "
          L"those of a new pair.",
          L"\"META.IMG\" holds 16 bytes, but its header's counts need 188; the records it lacks were read as "
          L"new records.",
          L"\"SAMPLE.IMG\" holds 16777217 bytes instead of 16777216; the bytes beyond were not read."}},
    };
    // The cases share one folder, so both files are written anew each time and no length carries
    // over. One byte too few or too many is enough for a message. The 16-byte file gets two: its
    // header is cut, and the counts still call for 188 bytes.
    for (const auto& test : cases)
    {
        Write(folder, "META.IMG", test.metaLength);
        Write(folder, "SAMPLE.IMG", test.sampleLength);
        EXPECT_EQ(Problems(folder, header), test.problems) << test.metaLength << " " << test.sampleLength;
    }
}

// An empty "META.IMG" loads as a new pair's header, whose counts need no records.
TEST(PairFileLengths, AnEmptyFileIsOneRepairEach)
{
    const TemporaryFolder folder;
    Write(folder, "META.IMG", 0);
    Write(folder, "SAMPLE.IMG", 0);
    // Only the cut header is reported for "META.IMG": with no records to miss, the second message
    // of the 16-byte case above does not appear.
    EXPECT_EQ(
        Problems(folder, SampleImage::MetaImageHeader()),
        (std::vector<std::wstring>{
            L"\"META.IMG\" holds 0 bytes, less than its 28-byte header; the header fields it lacks were "
            L"read as those of a new pair.",
            L"\"SAMPLE.IMG\" holds 0 bytes instead of 16777216; the sample data it lacks reads as "
            L"silence."}));
}

TEST(PairFileLengths, MissingFilesAreNoneOfItsBusiness)
{
    const TemporaryFolder folder;
    // The folder is empty here. A file that does not exist gives no message, unlike one of length
    // 0.
    EXPECT_TRUE(Problems(folder, SampleImage::MetaImageHeader()).empty());
}

} // namespace
} // namespace Velmora::Core::Tools
