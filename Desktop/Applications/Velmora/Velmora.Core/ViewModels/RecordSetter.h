#pragma once

#include <string_view>
#include <utility>

#include "Tarvenel/ComponentModel/BindableBase.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/StepDescription.h"

namespace Velmora::Core::ViewModels
{

// Runs a record's setter for a row under the error conversion. The setter validates and stores the value and
// reports whether it changed; only a change marks the document modified and announces the property, so a
// refused or equal value leaves everything as it was. A change is one step of the edit history, named after
// the property and the row. Returns whether the value changed.
template <class Row, class Set>
bool ApplyRecordSetter(MainWindowViewModel& mainWindowViewModel, Row& row, std::wstring_view propertyName,
                       Set&& set)
{
    return ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, StepDescription::ForSetting(propertyName, row));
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
