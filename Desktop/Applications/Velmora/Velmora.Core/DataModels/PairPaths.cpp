/*
 * Turns a folder path into the full paths of the pair's files and the save record, by appending
 * fixed names to a folder text that ends in a separator.
 */
#include "DataModels/PairPaths.h"

#include "DataModels/SampleImage.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Both separators end a folder path; the operating system sees "/" either way.
stdext::tstring FolderPath(const stdext::tstring& path)
{
    // An empty path becomes "." and then "./"; this also keeps back() below from being called on
    // an empty string.
    stdext::tstring folder = path.empty() ? stdext::tstring(L".") : path;
    if (folder.back() != L'/' && folder.back() != L'\\')
    {
        folder += L'/';
    }
    return folder;
}

PairPaths::File FileIn(const stdext::tstring& folder, std::wstring_view name, std::wstring_view newName,
                       std::wstring_view backupName)
{
    return {stdext::tstring(name), folder + stdext::tstring(name), folder + stdext::tstring(newName),
            folder + stdext::tstring(backupName)};
}

} // namespace

// Members are initialized in declaration order, so the folder has its separator before the files
// and the save record are built from it.
PairPaths::PairPaths(const stdext::tstring& path)
    : folder(FolderPath(path)), files{FileIn(folder, SampleImage::MetaImageFileName,
                                             SampleImage::MetaImageNewFileName,
                                             SampleImage::MetaImageBackupFileName),
                                      FileIn(folder, SampleImage::SampleImageFileName,
                                             SampleImage::SampleImageNewFileName,
                                             SampleImage::SampleImageBackupFileName)},
      saveRecord(folder + stdext::tstring(SampleImage::SaveRecordFileName))
{
}

} // namespace Velmora::Core::DataModels
