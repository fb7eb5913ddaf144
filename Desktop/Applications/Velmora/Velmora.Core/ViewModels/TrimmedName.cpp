#include "ViewModels/TrimmedName.h"

#include <string_view>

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
    return name.substr(first, last - first + 1);
}

} // namespace Velmora::Core::ViewModels
