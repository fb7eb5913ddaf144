#pragma once

#include <string_view>
#include <utility>

#include "Tarvenel/ComponentModel/BindableBase.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{

// Runs a record's setter for a row under the error conversion. The setter validates and stores the value and
// reports whether it changed; only a change marks the document modified and announces the property, so a
// refused or equal value leaves everything as it was. Returns whether the value changed.
template <class Set>
bool ApplyRecordSetter(MainWindowViewModel& mainWindowViewModel, Tarvenel::ComponentModel::BindableBase& row,
                       std::wstring_view propertyName, Set&& set)
{
    return ConvertErrors(
        [&]
        {
            if (!std::forward<Set>(set)())
            {
                return false;
            }
            mainWindowViewModel.SetIsModified(true);
            row.RaisePropertyChanged(propertyName);
            return true;
        });
}

} // namespace Velmora::Core::ViewModels
