#pragma once

#include <string_view>
#include <utility>

#include "Tarvenel/ComponentModel/EventSource.h"
#include "Tarvenel/ComponentModel/PropertyChangedEventArgs.h"

namespace Tarvenel::ComponentModel
{

// Base of every view model: announces property changes to the view and to other view models.
//
// Thread: the user-interface thread only. Lifecycle: not copyable or movable, because subscribers hold on to
// the object; a subscriber unsubscribes from PropertyChanged before either side is destroyed.
class BindableBase
{
public:
    using PropertyChangedEvent = Event<BindableBase&, const PropertyChangedEventArgs&>;

    BindableBase(const BindableBase&) = delete;
    BindableBase& operator=(const BindableBase&) = delete;
    virtual ~BindableBase() = default;

    // Raised with this object as sender, after the new value is stored.
    PropertyChangedEvent& PropertyChanged() { return propertyChanged; }

    // Announces unconditionally; open to other view models that know when a derived value moved.
    void RaisePropertyChanged(std::wstring_view propertyName);

protected:
    BindableBase() = default;

    // Stores the value and announces the name only when it differs from the stored one; returns whether it
    // did.
    template <class T, class U> bool SetProperty(T& storage, U&& value, std::wstring_view propertyName)
    {
        if (storage == value)
        {
            return false;
        }
        storage = std::forward<U>(value);
        RaisePropertyChanged(propertyName);
        return true;
    }

private:
    EventSource<BindableBase&, const PropertyChangedEventArgs&> propertyChanged;
};

} // namespace Tarvenel::ComponentModel
