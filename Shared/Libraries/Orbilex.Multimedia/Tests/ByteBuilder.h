/*
 * Appends text, raw bytes, integers and floats to one growing byte vector; the appending calls
 * return the builder itself, so a whole file image can be written as a single chain. Integers go
 * through one helper that emits the lowest byte first, whatever the byte order of the host.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Orbilex::Multimedia::Testing
{

// Builds little-endian file bytes for the fixtures of a test.
class ByteBuilder
{
public:
    ByteBuilder& Text(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& Bytes(const std::vector<std::uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    ByteBuilder& U16(std::uint16_t value) { return Little(value, 2); }
    ByteBuilder& U32(std::uint32_t value) { return Little(value, 4); }
    ByteBuilder& Float(float value)
    {
        std::uint32_t bits = 0;
        // Copies the bit pattern, since a cast would convert the number: 1.0f becomes 0x3F800000
        // and is stored as 00 00 80 3F.
        std::memcpy(&bits, &value, sizeof(bits));
        return U32(bits);
    }
    ByteBuilder& Fill(std::size_t count, std::uint8_t value)
    {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
    // A chunk header with the given identifier and declared size.
    ByteBuilder& Header(std::string_view id, std::uint32_t size) { return Text(id).U32(size); }

    std::size_t Size() const { return bytes.size(); }
    std::vector<std::uint8_t> Get() const { return bytes; }

private:
    ByteBuilder& Little(std::uint32_t value, int count)
    {
        for (int byte = 0; byte < count; ++byte)
        {
            // The cast keeps the low eight bits, so 0x1234 with a count of 2 gives 34 and then 12.
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace Orbilex::Multimedia::Testing
