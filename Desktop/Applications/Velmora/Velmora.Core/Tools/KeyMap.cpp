/*
 * Assigns key ranges to a set of files, or collects the reasons why that cannot be done. Both file
 * checks run to the end before the constructor decides, so one attempt reports every problem, and
 * zones are built only when there is none. Each file's key then starts as a zone reaching the
 * highest key, and sorting lets each zone be cut back halfway to its successor. Layer names depend
 * on whether any file has more than one channel.
 */
#include "Tools/KeyMap.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Orbilex/Core/TextHelpers.h"
#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{
namespace
{

// As stereo samples are named, so that "-L" and "-R" fit the 24-byte name field.
constexpr std::size_t StereoNameLength = 22;

// Both checks use this test, so a file with a missing or out-of-range key is reported for that
// alone and never grouped with others on a shared key.
bool HasValidKey(const KeyMap::File& file)
{
    return file.originalKey && *file.originalKey >= NoteName::LowestKey &&
           *file.originalKey <= NoteName::HighestKey;
}

stdext::tstring DescribeKey(int key)
{
    return NoteName::Format(key) + L" (" + std::to_wstring(key) + L")";
}

stdext::tstring JoinFileNames(std::span<const KeyMap::File> files,
                              const std::vector<std::size_t>& fileIndices)
{
    stdext::tstring text;
    for (const std::size_t fileIndex : fileIndices)
    {
        text += (text.empty() ? L"" : L", ") + stdext::extract_file_name(files[fileIndex].fileName);
    }
    return text;
}

} // namespace

KeyMap::KeyMap(std::span<const File> files)
{
    if (files.empty())
    {
        refusals.push_back({{}, L"no files to map"});
        return;
    }
    RefuseFilesWithoutKey(files);
    RefuseSharedKeys(files);
    if (IsRefused())
    {
        return;
    }
    for (std::size_t fileIndex = 0; fileIndex < files.size(); ++fileIndex)
    {
        // The key can be read without a test here, since a file lacking one has already caused a
        // refusal. The top key is provisional, and only the last zone after sorting keeps it.
        zones.push_back({fileIndex, *files[fileIndex].originalKey, NoteName::HighestKey});
        isStereo = isStereo || files[fileIndex].channelCount > 1;
    }
    // Keys are distinct by now, so the order is unambiguous. Each zone carries its file index
    // along, which still refers to the caller's list.
    std::sort(zones.begin(), zones.end(),
              [](const Zone& left, const Zone& right) { return left.originalKey < right.originalKey; });
    // Keys 40, 52 and 60 get the top keys 46, 56 and 127.
    for (std::size_t zone = 0; zone + 1 < zones.size(); ++zone)
    {
        zones[zone].topKey = GetTopKey(zones[zone].originalKey, zones[zone + 1].originalKey);
    }
}

KeyMap::KeyMap(std::vector<Zone> zones, bool isStereo) : zones(std::move(zones)), isStereo(isStereo)
{
    // The parameter of the same name has been moved from, so the test must go through this-> to
    // see the member. Order and key ranges are taken as given.
    if (this->zones.empty())
    {
        refusals.push_back({{}, L"no zones to map"});
    }
}

void KeyMap::RefuseFilesWithoutKey(std::span<const File> files)
{
    for (std::size_t fileIndex = 0; fileIndex < files.size(); ++fileIndex)
    {
        const File& file = files[fileIndex];
        if (HasValidKey(file))
        {
            continue;
        }
        const stdext::tstring reason =
            file.originalKey ? L"key " + std::to_wstring(*file.originalKey) + L" lies outside 0 to 127"
                             : L"no key in its name (such as Piano_C4.wav or bass 40.wav) or its smpl chunk";
        refusals.push_back({{fileIndex}, JoinFileNames(files, {fileIndex}) + L": " + reason});
    }
}

void KeyMap::RefuseSharedKeys(std::span<const File> files)
{
    // The map is ordered by key, so refusals come out from the lowest shared key up, each listing
    // its files in the caller's order.
    std::map<int, std::vector<std::size_t>> filesByKey;
    for (std::size_t fileIndex = 0; fileIndex < files.size(); ++fileIndex)
    {
        if (HasValidKey(files[fileIndex]))
        {
            filesByKey[*files[fileIndex].originalKey].push_back(fileIndex);
        }
    }
    for (const auto& [key, fileIndices] : filesByKey)
    {
        if (fileIndices.size() > 1)
        {
            refusals.push_back({fileIndices, JoinFileNames(files, fileIndices) + L": all on the same key " +
                                                 DescribeKey(key)});
        }
    }
}

std::vector<KeyMap::Layer> KeyMap::GetLayers(const stdext::tstring& name) const
{
    if (!isStereo)
    {
        return {{name, 0}};
    }
    // 22 characters plus the two of the suffix make 24, and shorter names are kept whole.
    const stdext::tstring stem = name.substr(0, StereoNameLength);
    return {{stem + L"-L", 0}, {stem + L"-R", 1}};
}

int KeyMap::GetTopKey(int key, int nextKey)
{
    // Keys 60 and 65 give 62: the lower zone takes 61 and 62, the upper one 63 and 64.
    return (key + nextKey) / 2;
}

} // namespace Velmora::Core::Tools
