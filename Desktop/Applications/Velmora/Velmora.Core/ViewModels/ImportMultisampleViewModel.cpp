/*
 * Holds a check-box row's name and selection, and announces selection changes through SetProperty
 * to whoever subscribed to the row.
 */
#include "ViewModels/ImportMultisampleViewModel.h"

#include <utility>

namespace Velmora::Core::ViewModels
{

ImportMultisampleViewModel::ImportMultisampleViewModel(stdext::tstring name) : name(std::move(name)) {}

void ImportMultisampleViewModel::SetIsSelected(bool value)
{
    SetProperty(isSelected, value, L"IsSelected");
}

} // namespace Velmora::Core::ViewModels
