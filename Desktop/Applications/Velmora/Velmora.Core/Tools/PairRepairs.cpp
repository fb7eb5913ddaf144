#include "Tools/PairRepairs.h"

#include <filesystem>
#include <system_error>

#include "Orbilex/Core/TextHelpers.h"
#include "Tools/PairFileLengths.h"

namespace Velmora::Core::Tools
{
PairRepairs::PairRepairs(const stdext::tstring& folder,
                         const DataModels::SampleImage::MetaImageHeader& header)
    : folder(folder), repairs(PairFileLengths(folder, header).GetProblems())
{
}

// The same folder may be named another way ("pair", "pair/", "./pair", a link); a folder that is gone holds
// no pair to write over.
bool PairRepairs::IsOver(const stdext::tstring& saveFolder) const
{
    std::error_code error;
    return !IsEmpty() &&
           std::filesystem::equivalent(std::filesystem::u8path(stdext::to_utf8(folder)),
                                       std::filesystem::u8path(stdext::to_utf8(saveFolder)), error);
}

} // namespace Velmora::Core::Tools
