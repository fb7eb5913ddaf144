/*
 * Keeps a sample row's selection in step with the multisample rows that need it, by counting them.
 * DependOn subscribes to a multisample row, whose changes of IsSelected move the count up or down;
 * the count in turn decides whether SetIsSelected has any effect.
 */
#include "ViewModels/ImportSampleViewModel.h"

#include <utility>

#include "ViewModels/ImportMultisampleViewModel.h"

namespace Velmora::Core::ViewModels
{

ImportSampleViewModel::ImportSampleViewModel(stdext::tstring name) : name(std::move(name)) {}

void ImportSampleViewModel::SetIsSelected(bool value)
{
    if (IsIndependent())
    {
        SetProperty(isSelected, value, L"IsSelected");
    }
}

Tarvenel::ComponentModel::EventToken ImportSampleViewModel::DependOn(ImportMultisampleViewModel& multisample)
{
    return multisample.PropertyChanged().Subscribe(
        [this, &multisample](Tarvenel::ComponentModel::BindableBase&,
                             const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
        {
            if (e.GetPropertyName() == L"IsSelected")
            {
                MultisampleOnIsSelectedChanged(multisample.IsSelected());
            }
        });
}

void ImportSampleViewModel::MultisampleOnIsSelectedChanged(bool isMultisampleSelected)
{
    if (isMultisampleSelected)
    {
        if (++dependenceCount == 1)
        {
            // Set directly, because SetIsSelected would ignore the change now that the count is 1.
            // A second dependence only raises the count to 2 and announces nothing.
            SetProperty(isSelected, true, L"IsSelected");
            RaisePropertyChanged(L"IsIndependent");
        }
    }
    else if (dependenceCount > 0 && --dependenceCount == 0)
    {
        // A sample that a multisample pulled in stays selected until the user clears it.
        RaisePropertyChanged(L"IsIndependent");
    }
}

} // namespace Velmora::Core::ViewModels
