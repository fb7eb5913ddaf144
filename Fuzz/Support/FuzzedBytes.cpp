/*
 * Every read goes through the one view of unread bytes and shortens it from the front; nothing is
 * copied, so the caller's buffer must outlive this object.
 */
#include "FuzzedBytes.h"

#include <algorithm>

namespace Velmora::Fuzz
{

FuzzedBytes::FuzzedBytes(const std::uint8_t* data, std::size_t size) : rest(data, size) {}

std::uint8_t FuzzedBytes::TakeByte()
{
    if (rest.empty())
    {
        return 0;
    }
    const std::uint8_t byte = rest.front();
    rest = rest.subspan(1);
    return byte;
}

std::uint16_t FuzzedBytes::TakeU16()
{
    // The low byte is taken in its own statement because the operands of | have no fixed order:
    // 0x34, 0x12 reads as 0x1234.
    const std::uint16_t low = TakeByte();
    return static_cast<std::uint16_t>(low | (TakeByte() << 8));
}

std::uint32_t FuzzedBytes::TakeU32()
{
    const std::uint32_t low = TakeU16();
    return low | (std::uint32_t{TakeU16()} << 16);
}

int FuzzedBytes::TakeInt(int minimum, int maximum)
{
    // Counted in 64 bits, as the full int range has 2^32 values.
    const auto range = static_cast<std::uint64_t>(std::int64_t{maximum} - minimum) + 1;
    // As few bytes as the range needs, so that the fuzzer's mutations of one byte stay meaningful.
    const std::uint64_t raw = range <= 0x100 ? TakeByte() : range <= 0x10000 ? TakeU16() : TakeU32();
    // For 0 to 7, byte 10 gives 10 % 8 = 2.
    return static_cast<int>(minimum + static_cast<std::int64_t>(raw % range));
}

std::span<const std::uint8_t> FuzzedBytes::TakeBytes(std::size_t count)
{
    const std::span<const std::uint8_t> taken = rest.first(std::min(count, rest.size()));
    rest = rest.subspan(taken.size());
    return taken;
}

} // namespace Velmora::Fuzz
