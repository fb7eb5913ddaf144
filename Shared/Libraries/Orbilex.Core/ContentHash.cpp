#include "Orbilex/Core/ContentHash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Orbilex::Core
{

namespace
{

// Odd constants with bits spread evenly, so that every input bit reaches every output bit.
constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
constexpr std::uint64_t SecondMultiplier = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t ThirdMultiplier = 0x165667B19E3779F9u;

std::uint64_t WordAt(const std::uint8_t* bytes)
{
    // Little-endian on every machine, so that the value does not depend on the byte order; compilers
    // make this one load where the machine is little-endian.
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < sizeof(word); ++i)
    {
        word |= std::uint64_t{bytes[i]} << (8 * i);
    }
    return word;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word)
{
    return std::rotl(lane + word * SecondMultiplier, 31) * Multiplier;
}

std::uint64_t Avalanche(std::uint64_t value)
{
    value ^= value >> 33;
    value *= SecondMultiplier;
    value ^= value >> 29;
    value *= ThirdMultiplier;
    return value ^ (value >> 32);
}

} // namespace

void ContentHash::AddStripe(const std::uint8_t* stripe)
{
    for (std::size_t lane = 0; lane < lanes.size(); ++lane)
    {
        lanes[lane] = Round(lanes[lane], WordAt(stripe + lane * sizeof(std::uint64_t)));
    }
}

void ContentHash::Add(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) // an empty span may carry no pointer, which memcpy must not be given
    {
        return;
    }
    totalSize += bytes.size();
    if (pendingSize > 0)
    {
        const std::size_t taken = std::min(StripeSize - pendingSize, bytes.size());
        std::memcpy(pending.data() + pendingSize, bytes.data(), taken);
        pendingSize += taken;
        bytes = bytes.subspan(taken);
        if (pendingSize < StripeSize)
        {
            return;
        }
        AddStripe(pending.data());
        pendingSize = 0;
    }
    while (bytes.size() >= StripeSize)
    {
        AddStripe(bytes.data());
        bytes = bytes.subspan(StripeSize);
    }
    std::memcpy(pending.data(), bytes.data(), bytes.size());
    pendingSize = bytes.size();
}

std::uint64_t ContentHash::GetValue() const
{
    std::uint64_t value = totalSize * ThirdMultiplier;
    for (const std::uint64_t lane : lanes)
    {
        value = std::rotl(value ^ Round(0, lane), 27) * Multiplier + SecondMultiplier;
    }
    std::size_t position = 0;
    for (; position + sizeof(std::uint64_t) <= pendingSize; position += sizeof(std::uint64_t))
    {
        value =
            std::rotl(value ^ Round(0, WordAt(pending.data() + position)), 27) * Multiplier + ThirdMultiplier;
    }
    for (; position < pendingSize; ++position)
    {
        value = std::rotl(value ^ (pending[position] * ThirdMultiplier), 11) * Multiplier;
    }
    return Avalanche(value);
}

std::uint64_t ContentHash::Of(std::span<const std::uint8_t> bytes)
{
    ContentHash hash;
    hash.Add(bytes);
    return hash.GetValue();
}

} // namespace Orbilex::Core
