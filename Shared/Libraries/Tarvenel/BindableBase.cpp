/*
 * Raises the propertyChanged event for a property name, with this object as the sender.
 */
#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Tarvenel::ComponentModel
{

void BindableBase::RaisePropertyChanged(std::wstring_view propertyName)
{
    propertyChanged.Raise(*this, PropertyChangedEventArgs(propertyName));
}

} // namespace Tarvenel::ComponentModel
