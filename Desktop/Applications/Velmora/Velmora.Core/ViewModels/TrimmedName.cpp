/*
 * Strips white space from both ends of a name first, because the copy suffix is matched at the
 * very end, then closes the gap before that suffix.
 */
#include "ViewModels/TrimmedName.h"

#include <string_view>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::ViewModels
{

stdext::tstring TrimName(const stdext::tstring& name)
{
    constexpr std::wstring_view whiteSpace = L" \t\n\v\f\r\u00A0";
    const auto first = name.find_first_not_of(whiteSpace);
    if (first == stdext::tstring::npos)
    {
        return {};
    }
    const auto last = name.find_last_not_of(whiteSpace);
    stdext::tstring trimmed = name.substr(first, last - first + 1);
    // A copy's name holds the padding its source's name had where it was cut.
    constexpr std::wstring_view suffix = DataModels::SampleImage::CopyNameSuffix;
    if (trimmed.ends_with(suffix))
    {
        // The first character is not blank but the suffix starts with one, so cut is at least 1.
        const std::size_t cut = trimmed.size() - suffix.size();
        const auto kept = trimmed.find_last_not_of(whiteSpace, cut - 1);
        if (kept != stdext::tstring::npos)
        {
            // "Pad", 14 blanks and " copied": cut 17, kept 2, so 14 characters go from index 3.
            trimmed.erase(kept + 1, cut - kept - 1);
        }
    }
    return trimmed;
}

} // namespace Velmora::Core::ViewModels
