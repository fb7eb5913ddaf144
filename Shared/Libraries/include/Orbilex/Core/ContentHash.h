#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Orbilex::Core
{

// A fast 64-bit hash of a file's content, fed piece by piece while the bytes are written, so that a
// large file is never read back only to learn its hash. It tells whether a file is the one that was
// written, not whether anyone tampered with it: it is no cryptographic hash. The same bytes give the
// same value however they are cut into pieces.
class ContentHash
{
public:
    void Add(std::span<const std::uint8_t> bytes);
    std::uint64_t GetValue() const;

    // The hash of the whole of the bytes at once.
    static std::uint64_t Of(std::span<const std::uint8_t> bytes);

private:
    static constexpr std::size_t StripeSize = 32;

    void AddStripe(const std::uint8_t* stripe);

    std::array<std::uint64_t, 4> lanes{0x243F6A8885A308D3u, 0x13198A2E03707344u, 0xA4093822299F31D0u,
                                       0x082EFA98EC4E6C89u};
    std::array<std::uint8_t, StripeSize> pending{};
    std::size_t pendingSize = 0;
    std::uint64_t totalSize = 0;
};

} // namespace Orbilex::Core
