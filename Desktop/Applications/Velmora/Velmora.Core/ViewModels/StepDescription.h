#pragma once

#include <string_view>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::ViewModels
{

class IndexViewModel;
class MetaImageHeaderViewModel;
class MultisampleViewModel;
class SampleViewModel;

// The words that name an edit step in Undo and Redo: "Set Start of Piano_C4", "Remove sample Piano_C4",
// "Move zone 2 of Demo-L up". A row is named by its name, or by its number when the name is blank.
class StepDescription
{
public:
    // The row alone, as a setting names it: "Piano_C4", "zone 2 of Demo-L", "the header".
    static stdext::tstring Of(const SampleViewModel& row);
    static stdext::tstring Of(const MultisampleViewModel& row);
    static stdext::tstring Of(const IndexViewModel& row);
    static stdext::tstring Of(const MetaImageHeaderViewModel& row);

    // The row with its kind, as a list command names it: "sample Piano_C4", "multisample 3".
    static stdext::tstring Kind(const SampleViewModel& row);
    static stdext::tstring Kind(const MultisampleViewModel& row);

    // "Set Start of Piano_C4": the addresses are named without "Address", as the editor labels them.
    template <class Row> static stdext::tstring ForSetting(std::wstring_view propertyName, const Row& row)
    {
        return L"Set " + FieldName(propertyName) + L" of " + Of(row);
    }
    static stdext::tstring FieldName(std::wstring_view propertyName);
};

} // namespace Velmora::Core::ViewModels
