/*
 * Turns the given paths into the list of files to add and a list of what was passed over, each
 * entry with its reason. The constructor takes the paths in order: a path that is not a folder
 * goes into the list without a look at its extension, while AddFolder filters and sorts a folder's
 * entries first. So the arguments keep their order, names are sorted only within one folder, and a
 * file named twice is listed twice.
 */
#include "WaveFileList.h"

#include <algorithm>
#include <filesystem>

#include "Orbilex/Core/TextHelpers.h"
#include "Session.h"

namespace Velmora::Cli
{
namespace
{

namespace fs = std::filesystem;

bool IsWaveFile(const fs::directory_entry& entry)
{
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return entry.is_regular_file() && extension == ".wav";
}

} // namespace

WaveFileList::WaveFileList(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        if (fs::is_directory(fs::u8path(path)))
        {
            AddFolder(path);
        }
        else
        {
            files.push_back(Session::ToPath(path));
        }
    }
}

void WaveFileList::AddFolder(const std::string& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
    {
        if (IsWaveFile(entry))
        {
            found.push_back(entry.path());
        }
    }
    // directory_iterator promises no order, so sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    for (const auto& path : found)
    {
        const std::string name = path.filename().string();
        const stdext::tstring file = stdext::from_utf8(path.string());
        // This test has to come first, as "._" also begins with the dot that the next one looks
        // for.
        if (name.starts_with("._"))
        {
            leftOut.push_back(
                {file, L"an AppleDouble companion, which holds a Mac's file information, not sound"});
        }
        else if (name.starts_with('.'))
        {
            leftOut.push_back({file, L"a hidden file"});
        }
        else
        {
            files.push_back(file);
        }
    }
}

} // namespace Velmora::Cli
