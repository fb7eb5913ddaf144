#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whole files read and written in one call, for fixtures and for comparing files before and after. A file
// that cannot be read or written raises std::runtime_error naming it.
namespace Velmora::TestSupport
{

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, std::string_view text);

} // namespace Velmora::TestSupport
