#pragma once

#include <cstdint>
#include <string>

#include "Orbilex/Core/SourceLocation.h"

namespace Orbilex::Core
{

// Stands in for the Windows last-error value: turns an errno value into the Win32 code that
// reports carry, and raises that code as an HRESULT.
class SystemError
{
public:
    SystemError() = delete;

    // 0 for 0; a value without a closer Win32 counterpart gives 31 (a device not functioning).
    static std::uint32_t ToWin32(int errorNumber);
    // As above, but a missing entry (ENOENT) reads "path not found" (3) when a folder on the way to
    // the UTF-8 path is missing, as Windows tells the two apart.
    static std::uint32_t ToWin32(int errorNumber, const std::string& nativePath);
    // A lock that another opener holds (EWOULDBLOCK) is a sharing violation (32).
    static std::uint32_t ToWin32FromLock(int errorNumber);

    // Raises ComException with HRESULT_FROM_WIN32(win32Error) at the location; 0 raises nothing.
    static void ThrowIfError(std::uint32_t win32Error,
                             SourceLocation location = {});
};

} // namespace Orbilex::Core
