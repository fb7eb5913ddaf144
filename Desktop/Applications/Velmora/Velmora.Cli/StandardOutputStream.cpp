/*
 * Writes bytes straight to the standard output descriptor and counts them; that one count serves
 * as both position and size, so a caller can ask where it is but cannot go back to change what was
 * sent.
 */
#include "StandardOutputStream.h"

#include <unistd.h>

#include <cerrno>

#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Cli
{

void StandardOutputStream::Seek(std::int64_t offset, Origin origin)
{
    const std::int64_t target = origin == Origin::Current ? position + offset : offset;
    // After 100 bytes, an offset of 0 from Current gives target 100 and passes, while 4 gives 104
    // and throws.
    _ThrowIfFalse(target == position);
}

std::uint64_t StandardOutputStream::Read(std::uint64_t, void*)
{
    _ThrowIfFailed(Orbilex::Core::HRESULT_FROM_WIN32(Orbilex::Core::Win32Error::AccessDenied));
    return 0;
}

void StandardOutputStream::Write(std::uint64_t size, const void* buffer)
{
    const auto* bytes = static_cast<const char*>(buffer);
    for (std::uint64_t done = 0; done < size;)
    {
        // A pipe may take fewer bytes than asked, so each pass goes on from the first byte not yet
        // taken.
        const ssize_t written = ::write(STDOUT_FILENO, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            Orbilex::Core::SystemError::ThrowIfError(Orbilex::Core::SystemError::ToWin32(errno));
            _ThrowException();
        }
        done += static_cast<std::uint64_t>(written);
    }
    position += static_cast<std::int64_t>(size);
}

} // namespace Velmora::Cli
