/*
 * Creates a uniquely named folder and resolves every file name against it, so that fuzz processes
 * running side by side do not meet. Failures to create, write or open go to FuzzCheck and stop the
 * run.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "FuzzCheck.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Fuzz
{

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name only after this
    // call.
    FuzzCheck(::mkdtemp(pattern.data()) != nullptr, "cannot create a scratch folder");
    root = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path ScratchFolder::Path(const std::string& name) const
{
    // Appending an empty name would leave a trailing separator on the root.
    return name.empty() ? root : root / name;
}

stdext::tstring ScratchFolder::WidePath(const std::string& name) const
{
    return stdext::from_utf8(Path(name).string());
}

stdext::tstring ScratchFolder::Folder(const std::string& name) const
{
    std::filesystem::create_directories(Path(name));
    return WidePath(name);
}

void ScratchFolder::WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    std::ofstream file(Path(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error is seen by the check below.
    file.close();
    FuzzCheck(!file.fail(), "cannot write a scratch file");
}

std::vector<std::uint8_t> ScratchFolder::ReadFile(const std::string& name) const
{
    std::ifstream file(Path(name), std::ios::binary);
    FuzzCheck(file.is_open(), "cannot read a scratch file");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ScratchFolder::Remove(const std::string& name) const
{
    // A missing name is no error; an empty one removes the root itself.
    std::filesystem::remove_all(Path(name));
}

} // namespace Velmora::Fuzz
