/*
 * Owns a uniquely named folder for a test's files. The constructor creates it, the other methods
 * resolve names through Path, and the destructor deletes it.
 */
#include "TestSupport/TemporaryFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::TestSupport
{

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // Replaces the six X characters in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    root = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Takes up any error, as an exception must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path TemporaryFolder::Path(const std::string& name) const
{
    // An empty name is kept apart because joining it would add a trailing separator.
    return name.empty() ? root : root / name;
}

stdext::tstring TemporaryFolder::WidePath(const std::string& name) const
{
    return stdext::from_utf8(Path(name).string());
}

stdext::tstring TemporaryFolder::Folder(const std::string& name) const
{
    std::filesystem::create_directories(Path(name));
    return WidePath(name);
}

std::vector<std::string> TemporaryFolder::Entries(const std::string& folder) const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
    {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void TemporaryFolder::Remove(const std::string& name) const
{
    std::filesystem::remove_all(Path(name));
}

} // namespace Velmora::TestSupport
