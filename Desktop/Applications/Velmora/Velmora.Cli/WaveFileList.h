#pragma once

#include <string>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Cli
{

// The WAVE files that add-wav is given: files as named, and a folder's ".wav" files in name order. A
// folder's hidden files are left out, the AppleDouble companions ("._Piano_C5.wav") that a Mac writes
// beside every file on a card among them: they hold the Mac's file information, not sound.
class WaveFileList
{
public:
    struct LeftOut
    {
        stdext::tstring path;
        std::wstring reason;
    };

    explicit WaveFileList(const std::vector<std::string>& paths);

    const std::vector<stdext::tstring>& GetFiles() const { return files; }
    const std::vector<LeftOut>& GetLeftOut() const { return leftOut; }

private:
    void AddFolder(const std::string& folder);

    std::vector<stdext::tstring> files;
    std::vector<LeftOut> leftOut;
};

} // namespace Velmora::Cli
