#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Orbilex/Core/SourceLocation.h"

namespace Velmora::Core::DataModels
{

// What a field's number means to the people who edit it; the shells present and parse it by this.
enum class FieldType
{
    Integer,
    Unsigned,
    Boolean,
    // A note number, 0 to 127; C4 is 60.
    Key,
    // Four characters packed into a 32-bit word, the first in the lowest byte.
    Identifier,
    // A 16-bit fixed-point coefficient with 14 fraction bits.
    Coefficient,
    // A point in the sample data: 24 bits under a tag byte, which a store of the address writes too.
    Address,
    // Characters padded with blanks to the field's length; bitWidth counts its bits.
    Text,
};

// The check a setter makes before it stores a value; the report of a refused value carries the check's
// documented location.
enum class FieldCheck
{
    // Any value is stored, truncated to the field.
    None,
    // Refused outside [minimum, maximum].
    Range,
    // With the validation check on, refused unless equal to the expected value.
    Expected,
    // Refused while the validation check is on (ruleLocation), then outside [minimum, maximum] unless
    // checkLocation is NoLocation (the range is then the whole field).
    Unknown,
    // Set only by the image's own operations.
    ReadOnly,
};

// One field of a fixed-size record: the bits [bitShift, bitShift + bitWidth) of the little-endian number
// that starts at the byte offset.
struct RecordField
{
    std::wstring_view name;
    std::size_t offset;
    int bitShift;
    int bitWidth;
    bool isSigned;
    FieldType type;
    FieldCheck check;
    std::int64_t minimum;
    std::int64_t maximum;
    Orbilex::Core::SourceLocation checkLocation;
    Orbilex::Core::SourceLocation ruleLocation;
    // An address kept between the start and end, which moves along when the sample moves.
    bool movesWithStart;
    std::int64_t expected;

    // Refuses the value as the field's check says, before it is stored.
    void Check(std::int64_t value, bool isValidationCheckEnabled) const;

    constexpr bool IsUnknown() const { return check == FieldCheck::Unknown; }
    constexpr bool IsSettable() const { return check != FieldCheck::ReadOnly; }
    constexpr std::size_t ByteCount() const
    {
        return static_cast<std::size_t>((bitShift + bitWidth + 7) / 8);
    }
};

// The table builders: one call per kind of field, so that each table line reads as the field it describes.
namespace RecordFields
{

// The location of a field that has no check of that kind.
inline constexpr Orbilex::Core::SourceLocation NoLocation{"", 0};

constexpr RecordField Ranged(std::wstring_view name, std::size_t offset, int bitWidth, bool isSigned,
                             FieldType type, std::int64_t minimum, std::int64_t maximum,
                             Orbilex::Core::SourceLocation checkLocation)
{
    return {name,    offset,        0,          bitWidth, isSigned, type, FieldCheck::Range, minimum,
            maximum, checkLocation, NoLocation, false,    0};
}

// An unchecked field holding any value of its width.
constexpr RecordField Free(std::wstring_view name, std::size_t offset, int bitShift, int bitWidth,
                           FieldType type)
{
    return {name,
            offset,
            bitShift,
            bitWidth,
            false,
            type,
            FieldCheck::None,
            0,
            (std::int64_t{1} << bitWidth) - 1,
            NoLocation,
            NoLocation,
            false,
            0};
}

constexpr RecordField ReadOnly(std::wstring_view name, std::size_t offset, int bitWidth, FieldType type)
{
    RecordField field = Free(name, offset, 0, bitWidth, type);
    field.check = FieldCheck::ReadOnly;
    return field;
}

constexpr RecordField Expected(std::wstring_view name, std::size_t offset, int bitWidth, FieldType type,
                               std::int64_t expected, Orbilex::Core::SourceLocation checkLocation)
{
    RecordField field = Free(name, offset, 0, bitWidth, type);
    field.check = FieldCheck::Expected;
    field.checkLocation = checkLocation;
    field.expected = expected;
    return field;
}

// rangeLocation NoLocation: no range check of its own.
constexpr RecordField Unknown(std::wstring_view name, std::size_t offset, int bitShift, int bitWidth,
                              FieldType type, std::int64_t maximum,
                              Orbilex::Core::SourceLocation ruleLocation,
                              Orbilex::Core::SourceLocation rangeLocation)
{
    return {name, offset,  bitShift,      bitWidth,     false, type, FieldCheck::Unknown,
            0,    maximum, rangeLocation, ruleLocation, false, 0};
}

constexpr RecordField Address(std::wstring_view name, std::size_t offset, std::int64_t maximum,
                              Orbilex::Core::SourceLocation checkLocation, bool movesWithStart)
{
    RecordField field = Ranged(name, offset, 24, false, FieldType::Address, 0, maximum, checkLocation);
    field.movesWithStart = movesWithStart;
    return field;
}

constexpr RecordField Text(std::wstring_view name, std::size_t offset, std::size_t length)
{
    return {name,
            offset,
            0,
            static_cast<int>(length * 8),
            false,
            FieldType::Text,
            FieldCheck::None,
            0,
            0,
            NoLocation,
            NoLocation,
            false,
            0};
}

} // namespace RecordFields

// Each field of the table lies inside the record, and a 64-bit number holds its bits (text aside). A record's
// table lists its fields in the order of the record's Field enumeration, which indexes it.
template <std::size_t Count>
constexpr bool IsRecordTable(const std::array<RecordField, Count>& table, std::size_t recordSize)
{
    return std::all_of(table.begin(), table.end(),
                       [&](const RecordField& field)
                       {
                           return field.offset + field.ByteCount() <= recordSize &&
                                  (field.type == FieldType::Text || field.bitShift + field.bitWidth <= 56);
                       });
}

} // namespace Velmora::Core::DataModels
