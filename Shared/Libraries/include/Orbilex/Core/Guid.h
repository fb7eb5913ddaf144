#pragma once

#include <array>
#include <cstdint>

namespace Orbilex::Core
{

// A 128-bit identifier in the Windows field layout; names interfaces, classes, property sets and
// stream sub-formats by the values those facilities have always used.
struct Guid
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

using IID = Guid;
using CLSID = Guid;

} // namespace Orbilex::Core
