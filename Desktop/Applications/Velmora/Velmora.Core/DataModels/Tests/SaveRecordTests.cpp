/*
 * Checks that a save record comes back equal after a trip through a file, and that an unusable
 * file reads as no record at all. The tests share two sample records and keep their files in
 * temporary folders. Damaged files are built from the bytes of a properly written record, so they
 * differ from it in length alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataModels/SaveRecord.h"
#include "ImageTestNames.h"

namespace Velmora::Core::DataModels
{
namespace
{

// The large values need more than 32 bits, and the last one also has its top bit set, so a
// narrowed field would not compare equal.
const SaveRecord::File MetaImageReplaced{
    Orbilex::Core::FileIdentity{64769, 1234567, 284, 1'766'700'000'123'456'789}, 392, 0xFEDCBA9876543210u};

// Both files replaced, "SAMPLE.IMG" where the folder had none; and "META.IMG" alone, "SAMPLE.IMG" kept.
const SaveRecord Records[] = {{{MetaImageReplaced, SaveRecord::File{std::nullopt, 16'777'216, 0x1u}}},
                              {{MetaImageReplaced, std::nullopt}}};

TEST(SaveRecord, ReadsBackWhatWasWritten)
{
    TemporaryFolder folder;
    for (const SaveRecord& record : Records)
    {
        record.Write(folder.WidePath("record"));
        EXPECT_EQ(SaveRecord::Read(folder.WidePath("record")), record);
        // Without this, the second record would be written over the first one's file.
        std::filesystem::remove(folder.Path("record"));
    }
}

TEST(SaveRecord, ARecordThatKeepsEveryFileIsNone)
{
    TemporaryFolder folder;
    SaveRecord{}.Write(folder.WidePath("record"));
    EXPECT_FALSE(SaveRecord::Read(folder.WidePath("record")).has_value());
}

// A crash while the record is written leaves it cut anywhere; no cut may read as a record.
TEST(SaveRecord, ARecordCutAnywhereOrWithAnythingAddedIsNone)
{
    for (const SaveRecord& record : Records)
    {
        TemporaryFolder folder;
        record.Write(folder.WidePath("record"));
        const std::vector<std::uint8_t> whole = ReadBytes(folder.Path("record"));
        // Sizes run from the empty file to one byte short; the whole length is left out because it
        // is valid.
        for (std::size_t size = 0; size < whole.size(); ++size)
        {
            WriteBytes(folder.Path("cut"),
                       {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)});
            EXPECT_FALSE(SaveRecord::Read(folder.WidePath("cut")).has_value()) << size << " bytes";
        }
        std::vector<std::uint8_t> longer = whole;
        longer.push_back('x');
        WriteBytes(folder.Path("longer"), longer);
        EXPECT_FALSE(SaveRecord::Read(folder.WidePath("longer")).has_value());
    }
}

} // namespace
} // namespace Velmora::Core::DataModels
