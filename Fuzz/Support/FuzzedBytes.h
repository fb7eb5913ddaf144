#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Velmora::Fuzz
{

// Hands out a fuzzed input from the front, a few bytes at a time. An input that has run out reads as
// zeros, so every input, however short, is a complete script.
class FuzzedBytes
{
public:
    FuzzedBytes(const std::uint8_t* data, std::size_t size);

    bool IsEmpty() const { return rest.empty(); }

    std::uint8_t TakeByte();
    bool TakeBool() { return (TakeByte() & 1) != 0; }
    std::uint16_t TakeU16();
    std::uint32_t TakeU32();
    // A value from minimum to maximum, both included.
    int TakeInt(int minimum, int maximum);
    // Up to count bytes; fewer when the input ends.
    std::span<const std::uint8_t> TakeBytes(std::size_t count);

private:
    std::span<const std::uint8_t> rest;
};

} // namespace Velmora::Fuzz
