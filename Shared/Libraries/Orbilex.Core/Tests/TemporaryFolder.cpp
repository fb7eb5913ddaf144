/*
 * Creates a uniquely named folder under the system's temporary folder, builds narrow and wide
 * paths inside it, and deletes it when the object is destroyed. The static read and write helpers
 * need no object and take full paths, such as those PathOf returns.
 */
#include "TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Orbilex/Core/TextHelpers.h"

namespace Orbilex::Core::Testing
{

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilex-core-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error_code, remove_all reports a file error instead of throwing it; an exception
    // that left the destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TemporaryFolder::PathOf(const std::string& name) const
{
    return path + "/" + name;
}

std::wstring TemporaryFolder::WidePathOf(const std::string& name) const
{
    return stdext::from_utf8(PathOf(name));
}

void TemporaryFolder::WriteFile(const std::string& path, const std::vector<std::byte>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also puts the stream in a failed state, so this check covers it as well.
    if (!file)
    {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::byte> TemporaryFolder::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::byte> bytes;
    // The buffer iterator hands over raw characters and skips no whitespace, so bytes such as 0x20
    // and 0x0A survive.
    for (auto it = std::istreambuf_iterator<char>(file); it != std::istreambuf_iterator<char>(); ++it)
    {
        bytes.push_back(static_cast<std::byte>(*it));
    }
    return bytes;
}

} // namespace Orbilex::Core::Testing
