/*
 * Builds the wording of edit steps from a row's name, falling back to its kind and number. A
 * zone's text is built on that of its multisample, so the fallback reaches it too.
 */
#include "ViewModels/StepDescription.h"

#include <string>

#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

constexpr std::wstring_view AddressSuffix = L"Address";

template <class Row> stdext::tstring NameOrNumber(const Row& row, std::wstring_view kind)
{
    const stdext::tstring name = row.GetName();
    return name.empty() ? stdext::tstring(kind) + L" " + std::to_wstring(row.GetNumber()) : name;
}

} // namespace

stdext::tstring StepDescription::Of(const SampleViewModel& row)
{
    return NameOrNumber(row, L"sample");
}

stdext::tstring StepDescription::Of(const MultisampleViewModel& row)
{
    return NameOrNumber(row, L"multisample");
}

stdext::tstring StepDescription::Of(const IndexViewModel& row)
{
    // Zone 2 of an unnamed multisample 3 reads "zone 2 of multisample 3".
    return L"zone " + std::to_wstring(row.GetNumber()) + L" of " + Of(row.GetMultisample());
}

stdext::tstring StepDescription::Of(const MetaImageHeaderViewModel&)
{
    return L"the header";
}

stdext::tstring StepDescription::Kind(const SampleViewModel& row)
{
    // Of already gives the kind for a blank name, so a prefix here would produce "sample sample
    // 3".
    return row.GetName().empty() ? Of(row) : L"sample " + row.GetName();
}

stdext::tstring StepDescription::Kind(const MultisampleViewModel& row)
{
    return row.GetName().empty() ? Of(row) : L"multisample " + row.GetName();
}

stdext::tstring StepDescription::FieldName(std::wstring_view propertyName)
{
    // "StartAddress" becomes "Start"; the strict size test keeps a name that is just "Address"
    // from ending up empty.
    if (propertyName.size() > AddressSuffix.size() && propertyName.ends_with(AddressSuffix))
    {
        propertyName.remove_suffix(AddressSuffix.size());
    }
    return stdext::tstring(propertyName);
}

} // namespace Velmora::Core::ViewModels
