#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Orbilex/Core/TextHelpers.h"
#include "Tools/PairFileLengths.h"

namespace Velmora::Core::Tools
{
namespace
{

namespace fs = std::filesystem;
using DataModels::SampleImage;

class PairFileLengthsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-lengths-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const char* name, std::uintmax_t length) const
    {
        std::ofstream(folder / name, std::ios::binary).close();
        fs::resize_file(folder / name, length);
    }
    std::vector<std::wstring> Problems(const SampleImage::MetaImageHeader& header) const
    {
        return PairFileLengths(stdext::from_utf8(folder.string()), header).GetProblems();
    }

    fs::path folder;
};

TEST_F(PairFileLengthsTest, TellsAShortFileAndASampleImageOfAnyOtherLength)
{
    // One multisample, two zones and one sample need 28 + 28 + 40 + 92 bytes.
    SampleImage::MetaImageHeader header;
    const std::uint32_t counts[] = {1, 0, 2, 1};
    std::memcpy(reinterpret_cast<std::uint8_t*>(&header) + 12, counts, sizeof counts);
    const struct
    {
        std::uintmax_t metaLength;
        std::uintmax_t sampleLength;
        std::vector<std::wstring> problems;
    } cases[] = {
        {188, 16'777'216, {}},
        {200, 16'777'216, {}},
        {187,
         16'777'216,
         {L"\"META.IMG\" holds 187 bytes, but its header's counts need 188; the records it lacks were read "
          L"as new "
          L"records."}},
        {188,
         1'000'000,
         {L"\"SAMPLE.IMG\" holds 1000000 bytes instead of 16777216; the sample data it lacks reads as "
          L"silence."}},
        {0,
         16'777'217,
         {L"\"META.IMG\" holds 0 bytes, but its header's counts need 188; the records it lacks were read as "
          L"new "
          L"records.",
          L"\"SAMPLE.IMG\" holds 16777217 bytes instead of 16777216; the bytes beyond were not read."}},
    };
    for (const auto& test : cases)
    {
        Write("META.IMG", test.metaLength);
        Write("SAMPLE.IMG", test.sampleLength);
        EXPECT_EQ(Problems(header), test.problems) << test.metaLength << " " << test.sampleLength;
    }
}

TEST_F(PairFileLengthsTest, MissingFilesAreNoneOfItsBusiness)
{
    EXPECT_TRUE(Problems(SampleImage::MetaImageHeader()).empty());
}

} // namespace
} // namespace Velmora::Core::Tools
