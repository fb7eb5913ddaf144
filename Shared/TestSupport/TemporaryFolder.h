#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::TestSupport
{

// A new, empty folder of its own under the system's temporary folder (TMPDIR), removed with everything in
// it at destruction.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // The folder itself, or the entry of that name in it.
    std::filesystem::path Path(const std::string& name = {}) const;
    // The same, as the library takes paths.
    stdext::tstring WidePath(const std::string& name = {}) const;
    // Creates the folder of that name when missing and returns its wide path.
    stdext::tstring Folder(const std::string& name) const;
    // The names in the folder or in one of its folders, sorted.
    std::vector<std::string> Entries(const std::string& folder = {}) const;
    // Removes whatever lies at the name, folders with their contents.
    void Remove(const std::string& name) const;

private:
    std::filesystem::path root;
};

} // namespace Velmora::TestSupport
