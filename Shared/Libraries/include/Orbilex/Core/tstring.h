#pragma once

#include <string>

// Paths, names and messages travel as wide strings across the library's boundaries.
namespace stdext
{
using tstring = std::wstring;
}

namespace Orbilex::Core
{
using stdext::tstring;
}
