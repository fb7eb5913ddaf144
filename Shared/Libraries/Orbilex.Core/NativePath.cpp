/*
 * Converts a path to UTF-8 and then swaps separators byte by byte, as no multi-byte UTF-8
 * character contains a backslash byte.
 */
#include "NativePath.h"

#include <algorithm>

#include "Orbilex/Core/TextHelpers.h"

namespace Orbilex::Core
{

std::string NativePath::FromPath(const tstring& path)
{
    std::string native = stdext::to_utf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

} // namespace Orbilex::Core
