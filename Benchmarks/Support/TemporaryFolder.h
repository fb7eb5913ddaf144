#pragma once

#include <filesystem>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Benchmarks
{

// A new, empty folder in the system's temporary folder, removed with everything in it at destruction.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& GetPath() const { return path; }
    // The path of a file or folder in it, as the library takes paths.
    stdext::tstring Join(const std::filesystem::path& name) const;

private:
    std::filesystem::path path;
};

} // namespace Velmora::Benchmarks
