/*
 * Reads and seeks within bytes held in memory and refuses writes as access denied. Seek may move
 * position past the end, where Read returns 0.
 */
#include "Orbilex/Core/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

void MemoryStream::Seek(std::int64_t offset, Origin origin)
{
    const std::int64_t target = (origin == Origin::Current ? position : 0) + offset;
    // Checked before position is assigned, so a refused seek leaves it unchanged.
    _ThrowIfFailed(target < 0 ? HRESULT_FROM_WIN32(Win32Error::InvalidParameter) : S_OK);
    position = target;
}

std::uint64_t MemoryStream::Read(std::uint64_t size, void* buffer)
{
    // With a size of 10 and a position of 12 the difference is -2, which unclamped would become a
    // huge unsigned count.
    const std::int64_t available = std::max<std::int64_t>(GetSize() - position, 0);
    const std::uint64_t count = std::min(size, static_cast<std::uint64_t>(available));
    // Empty bytes may have no storage, which memcpy must not be given even for no bytes.
    if (count > 0)
    {
        std::memcpy(buffer, bytes.data() + position, count);
    }
    position += static_cast<std::int64_t>(count);
    return count;
}

void MemoryStream::Write(std::uint64_t, const void*)
{
    _ThrowIfFailed(HRESULT_FROM_WIN32(Win32Error::AccessDenied));
}

} // namespace Orbilex::Core
