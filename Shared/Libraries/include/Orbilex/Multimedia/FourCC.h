#pragma once

#include <bit>
#include <cstdint>

namespace Orbilex::Multimedia
{

// RIFF records are copied byte for byte into their fields, which only a little-endian machine reads right.
static_assert(std::endian::native == std::endian::little);

// A chunk identifier as the 32-bit value of its four bytes in file order: "RIFF" is 0x46464952.
constexpr std::uint32_t MakeFourCC(const char (&text)[5])
{
    return static_cast<std::uint8_t>(text[0]) | static_cast<std::uint8_t>(text[1]) << 8 |
           static_cast<std::uint8_t>(text[2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

static_assert(MakeFourCC("RIFF") == 0x46464952u && MakeFourCC("WAVE") == 0x45564157u);

} // namespace Orbilex::Multimedia
