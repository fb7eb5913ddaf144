/*
 * Gives a test a path to write to and read back, and deletes the file when the object goes out of
 * scope. The constructor only composes the name.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Multimedia::Testing
{

// A file name in the system's temporary folder, unique to the process, removed on destruction.
class TemporaryFile
{
public:
    TemporaryFile()
    {
        // The process id keeps test processes apart, and the atomic counter keeps instances within
        // one process apart, even across threads.
        static std::atomic<int> counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("velmora-wave-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".wav");
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    const std::filesystem::path& GetPath() const { return path; }
    Core::tstring GetWidePath() const { return path.wstring(); }

    std::vector<std::uint8_t> ReadBytes() const
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path;
};

} // namespace Orbilex::Multimedia::Testing
