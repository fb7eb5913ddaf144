#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Orbilex::Core::Testing
{

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // The UTF-8 path of an entry inside the folder.
    std::string PathOf(const std::string& name) const;
    std::wstring WidePathOf(const std::string& name) const;

    static void WriteFile(const std::string& path, const std::vector<std::byte>& bytes);
    static std::vector<std::byte> ReadFile(const std::string& path);

private:
    std::string path;
};

} // namespace Orbilex::Core::Testing
