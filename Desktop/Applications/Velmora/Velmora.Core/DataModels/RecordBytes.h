#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "DataModels/RecordField.h"

namespace Velmora::Core::DataModels
{

// The bytes of one fixed-size file record, read and written as little-endian fields. Offsets are
// template arguments, so a field that would run past the record does not compile.
template <std::size_t Size> class RecordBytes
{
public:
    template <class T, std::size_t Offset> T Get() const
    {
        static_assert(std::is_integral_v<T> && Offset + sizeof(T) <= Size);
        T value;
        std::memcpy(&value, bytes.data() + Offset, sizeof(T));
        return ToNative(value);
    }

    template <class T, std::size_t Offset> void Set(T value)
    {
        static_assert(std::is_integral_v<T> && Offset + sizeof(T) <= Size);
        const T stored = ToNative(value);
        std::memcpy(bytes.data() + Offset, &stored, sizeof(T));
    }

    // Stores the value and tells whether it differed; the comparison is made before truncation to T.
    template <class T, std::size_t Offset, class V> bool Replace(V value)
    {
        if (static_cast<V>(Get<T, Offset>()) == value)
        {
            return false;
        }
        Set<T, Offset>(static_cast<T>(value));
        return true;
    }

    // A field of the record's table; signed fields are sign-extended from their width.
    std::int64_t GetField(const RecordField& field) const
    {
        const std::uint64_t bits = (GetWord(field) >> field.bitShift) & Mask(field);
        if (field.isSigned && (bits >> (field.bitWidth - 1)) != 0)
        {
            return static_cast<std::int64_t>(bits) - (std::int64_t{1} << field.bitWidth);
        }
        return static_cast<std::int64_t>(bits);
    }

    // Stores the value truncated to the field's bits; the other bits of its bytes stay.
    void SetField(const RecordField& field, std::int64_t value)
    {
        const std::uint64_t mask = Mask(field) << field.bitShift;
        const std::uint64_t word =
            (GetWord(field) & ~mask) | ((static_cast<std::uint64_t>(value) << field.bitShift) & mask);
        for (std::size_t i = 0; i < WordByteCount(field); ++i)
        {
            bytes[field.offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
    }

    // As Replace, for a field of the record's table.
    bool ReplaceField(const RecordField& field, std::int64_t value)
    {
        if (GetField(field) == value)
        {
            return false;
        }
        SetField(field, value);
        return true;
    }

    std::string GetText(const RecordField& field) const
    {
        const auto begin = bytes.begin() + field.offset;
        return std::string(begin, std::find(begin, begin + TextLength(field), std::uint8_t{0}));
    }

    // Stores the text cut or padded with spaces to the field's length; true when any byte changed.
    bool SetText(const RecordField& field, const std::string& text)
    {
        bool changed = false;
        for (std::size_t i = 0; i < TextLength(field); ++i)
        {
            const auto byte = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
            changed |= bytes[field.offset + i] != byte;
            bytes[field.offset + i] = byte;
        }
        return changed;
    }

private:
    static std::uint64_t Mask(const RecordField& field)
    {
        return field.bitWidth >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << field.bitWidth) - 1;
    }
    // A text field is wider than a number; as a number only its first eight bytes count.
    static std::size_t WordByteCount(const RecordField& field)
    {
        return std::min<std::size_t>(field.ByteCount(), sizeof(std::uint64_t));
    }
    static std::size_t TextLength(const RecordField& field)
    {
        return static_cast<std::size_t>(field.bitWidth / 8);
    }

    // The field's bytes as a little-endian number.
    std::uint64_t GetWord(const RecordField& field) const
    {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < WordByteCount(field); ++i)
        {
            word |= std::uint64_t{bytes[field.offset + i]} << (8 * i);
        }
        return word;
    }

    // Swapping is its own inverse, so one function serves both directions.
    template <class T> static T ToNative(T value)
    {
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1)
        {
            auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
            std::reverse(raw.begin(), raw.end());
            return std::bit_cast<T>(raw);
        }
        return value;
    }

    std::array<std::uint8_t, Size> bytes{};
};

} // namespace Velmora::Core::DataModels
