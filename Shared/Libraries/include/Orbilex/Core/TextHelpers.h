#pragma once

#include <cstdint>
#include <string>

#include "Orbilex/Core/tstring.h"

// Conversions between wide text and the narrow text of the system's ANSI code page,
// for which Windows-1252 stands; and UTF-8 for paths handed to the operating system.
namespace stdext
{

// Stops at the first NUL; characters outside Windows-1252 become "?".
std::string to_string(const tstring& text);
// Stops at the first NUL.
tstring to_tstring(const std::string& text);
tstring to_tstring(std::int32_t number);
tstring to_tstring(std::uint32_t number);

// Everything after the last backslash, slash or colon.
tstring extract_file_name(const tstring& path);
// Replaces everything from the last "." on (the search does not stop at separators).
tstring change_file_extension(const tstring& path, const tstring& extension);

// Paths reach the operating system as UTF-8; invalid sequences decode as U+FFFD.
std::string to_utf8(const tstring& text);
tstring from_utf8(const std::string& text);

} // namespace stdext
