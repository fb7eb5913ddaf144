#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Fuzz
{

// A folder of the fuzz process's own under the temporary folder (TMPDIR), removed with its contents when
// the process ends normally. Fuzz targets keep one for their whole run, as a folder per input would cost
// more than most inputs.
class ScratchFolder
{
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::filesystem::path Path(const std::string& name = {}) const;
    stdext::tstring WidePath(const std::string& name = {}) const;

    // Creates the folder of that name when missing and returns its wide path.
    stdext::tstring Folder(const std::string& name) const;
    void WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> ReadFile(const std::string& name) const;
    // Removes whatever lies at the name, folders with their contents.
    void Remove(const std::string& name) const;

private:
    std::filesystem::path root;
};

} // namespace Velmora::Fuzz
