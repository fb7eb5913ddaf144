#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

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

    // The text up to the first NUL of a text field.
    template <std::size_t Offset, std::size_t Length> std::string GetText() const
    {
        static_assert(Offset + Length <= Size);
        const auto begin = bytes.begin() + Offset;
        return std::string(begin, std::find(begin, begin + Length, std::uint8_t{0}));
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

    // Stores the text cut or padded with spaces to the field's length; true when any byte changed.
    template <std::size_t Offset, std::size_t Length> bool SetText(const std::string& text)
    {
        static_assert(Offset + Length <= Size);
        bool changed = false;
        for (std::size_t i = 0; i < Length; ++i)
        {
            const auto byte = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
            changed |= bytes[Offset + i] != byte;
            bytes[Offset + i] = byte;
        }
        return changed;
    }

private:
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
