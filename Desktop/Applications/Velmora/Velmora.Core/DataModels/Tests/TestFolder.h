/*
 * Gives a test its own folder on disk and helpers to list, read and write files there. The
 * constructor creates the folder and the destructor removes it, so paths handed out are useful
 * only while the object lives. File helpers report failure by throwing, which ends the test at the
 * point of trouble.
 */
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels::Testing
{

// A fresh folder under the system's temporary folder for one test, removed with its contents.
class TestFolder
{
public:
    TestFolder()
    {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable string, and the folder's real name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-image-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("cannot create a test folder");
        }
        root = pattern;
    }
    // A copy would share the root, and whichever object went first would delete the other's
    // folder.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder()
    {
        // The error code overload reports file system errors without throwing; an exception
        // leaving a destructor would terminate the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path Path(const std::string& name = {}) const
    {
        // Appending an empty name would leave a trailing separator on the root.
        return name.empty() ? root : root / name;
    }
    stdext::tstring WidePath(const std::string& name = {}) const
    {
        return stdext::from_utf8(Path(name).string());
    }

    // The names in a folder of the test folder, sorted.
    std::vector<std::string> Entries(const std::string& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
        {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no specified order, so sorting lets tests compare against a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            throw std::runtime_error("cannot read " + path.string());
        }
        // Stream buffer iterators take raw bytes, whereas formatted reading would skip whitespace
        // values.
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>());
    }

    static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file)
        {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

private:
    std::filesystem::path root;
};

} // namespace Velmora::Core::DataModels::Testing
