#pragma once

#include <string>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The form in which a path reaches the operating system.
class NativePath
{
public:
    NativePath() = delete;

    // UTF-8, with every backslash turned into "/": callers join paths with either separator.
    static std::string FromPath(const tstring& path);
};

} // namespace Orbilex::Core
