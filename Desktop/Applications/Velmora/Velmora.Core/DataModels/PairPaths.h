#pragma once

#include <array>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// Where the files of a pair and of its save lie in the folder: each file in place, under its new name
// while a save writes it, and under its backup name while the save replaces it; and the save's record.
class PairPaths
{
public:
    struct File
    {
        stdext::tstring name;
        stdext::tstring target;
        stdext::tstring newFile;
        stdext::tstring backup;
    };

    // Either separator may end the folder; an empty one is the working folder.
    explicit PairPaths(const stdext::tstring& folder);

    // The folder with a separator at its end.
    const stdext::tstring& GetFolder() const { return folder; }
    const File& GetMetaImage() const { return files[0]; }
    const File& GetSampleImage() const { return files[1]; }
    // "META.IMG" and then "SAMPLE.IMG".
    const std::array<File, 2>& GetFiles() const { return files; }
    const stdext::tstring& GetSaveRecord() const { return saveRecord; }

private:
    stdext::tstring folder;
    std::array<File, 2> files;
    stdext::tstring saveRecord;
};

} // namespace Velmora::Core::DataModels
