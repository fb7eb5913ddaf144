/*
 * Lets mkdtemp choose and create a unique folder, and keeps its path for joining names and for the
 * removal.
 */
#include "TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Benchmarks
{

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the X's in place, so pattern must be writable and holds the real path only
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-benchmark-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Takes the error instead of an exception, which must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

stdext::tstring TemporaryFolder::Join(const std::filesystem::path& name) const
{
    return stdext::from_utf8((path / name).string());
}

} // namespace Velmora::Benchmarks
