/*
 * Checks the field tables of the SampleImage records and the way RecordBytes packs a value through
 * a RecordField. The table test expands each field into the bits it covers and fails when a bit or
 * a name is taken twice. The other tests write through one field and read the bytes back through
 * plain 8-bit fields, so the layout is checked as well as the round trip.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "DataModels/RecordBytes.h"
#include "DataModels/RecordField.h"
#include "DataModels/SampleImage.h"

namespace Velmora::Core::DataModels
{
namespace
{

// The bits of the record that a field covers, as (byte, bit) pairs; an address covers its tag byte too.
std::set<std::pair<std::size_t, int>> CoveredBits(const RecordField& field)
{
    std::set<std::pair<std::size_t, int>> bits;
    const int width = field.type == FieldType::Address ? 32 : field.bitWidth;
    for (int bit = field.bitShift; bit < field.bitShift + width; ++bit)
    {
        // A shift or width may run past the first byte: bit 11 of a field at offset 4 is bit 3 of
        // byte 5.
        bits.emplace(field.offset + static_cast<std::size_t>(bit / 8), bit % 8);
    }
    return bits;
}

// A field added with a wrong offset or width overlaps its neighbour; a copied line repeats a name.
template <std::size_t Count>
void ExpectDisjointFieldsWithUniqueNames(const std::array<RecordField, Count>& table)
{
    std::set<std::pair<std::size_t, int>> taken;
    std::set<std::wstring> names;
    for (const RecordField& field : table)
    {
        EXPECT_TRUE(names.insert(std::wstring(field.name)).second) << "name repeated";
        for (const auto& bit : CoveredBits(field))
        {
            // Each shared bit is reported on its own, and the field named is the later of the two
            // in the table.
            EXPECT_TRUE(taken.insert(bit).second)
                << std::string(field.name.begin(), field.name.end()) << " overlaps another field";
        }
    }
}

TEST(RecordField, TablesDescribeDisjointFieldsWithUniqueNames)
{
    ExpectDisjointFieldsWithUniqueNames(SampleImage::MetaImageHeader::Fields);
    ExpectDisjointFieldsWithUniqueNames(SampleImage::Multisample::Fields);
    ExpectDisjointFieldsWithUniqueNames(SampleImage::Index::Fields);
    ExpectDisjointFieldsWithUniqueNames(SampleImage::Sample::Fields);
}

TEST(RecordField, FieldsReadTheirBitsLittleEndianAndSignExtended)
{
    struct Case
    {
        RecordField field;
        std::int64_t stored;
        std::array<std::uint8_t, 4> bytes;
    };
    // A bit field is shifted into place: 5 at shift 4 is stored as 0x50. The last case differs
    // from a signed field in that 0xFFFFFFFF must read back as 4294967295 and not as -1.
    const Case cases[] = {
        {RecordFields::Ranged(L"Signed16", 0, 16, true, FieldType::Integer, -32768, 32767,
                              RecordFields::NoLocation),
         -2,
         {0xFE, 0xFF, 0x00, 0x00}},
        {RecordFields::Ranged(L"Signed8", 1, 8, true, FieldType::Integer, -128, 127,
                              RecordFields::NoLocation),
         -128,
         {0x00, 0x80, 0x00, 0x00}},
        {RecordFields::Free(L"Bits", 0, 4, 3, FieldType::Integer), 5, {0x50, 0x00, 0x00, 0x00}},
        {RecordFields::Address(L"Address", 0, 16777211, RecordFields::NoLocation, false),
         0x123456,
         {0x56, 0x34, 0x12, 0x00}},
        {RecordFields::Free(L"Word", 0, 0, 32, FieldType::Unsigned), 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new record, because the bytes outside the field are expected to be
        // zero.
        RecordBytes<4> record;
        record.SetField(c.field, c.stored);
        EXPECT_EQ(c.stored, record.GetField(c.field));
        // ReplaceField tells whether the stored value changed, so the value just set gives false.
        EXPECT_FALSE(record.ReplaceField(c.field, c.stored));
        // The bytes as the file holds them.
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
        {
            const RecordField byte = RecordFields::Free(L"Byte", i, 0, 8, FieldType::Unsigned);
            EXPECT_EQ(c.bytes[i], record.GetField(byte)) << "byte " << i;
        }
    }
}

TEST(RecordField, StoringABitFieldKeepsTheOtherBitsOfItsByte)
{
    RecordBytes<1> record;
    const RecordField all = RecordFields::Free(L"All", 0, 0, 8, FieldType::Unsigned);
    const RecordField middle = RecordFields::Free(L"Middle", 0, 3, 2, FieldType::Unsigned);
    record.SetField(all, 0xFF);
    EXPECT_TRUE(record.ReplaceField(middle, 0));
    // Bits 3 and 4 are the mask 0x18, and 0xFF without them is 0xE7.
    EXPECT_EQ(0xE7, record.GetField(all));
    // A value wider than the field is cut to it.
    record.SetField(middle, 0x7);
    EXPECT_EQ(0xFF, record.GetField(all));
    // Of 0x7 the low two bits stay, which is 3.
    EXPECT_EQ(3, record.GetField(middle));
}

} // namespace
} // namespace Velmora::Core::DataModels
