#pragma once

#include <string>
#include <string_view>

namespace Tarvenel::ComponentModel
{

// Names the property whose value a BindableBase announces as changed.
class PropertyChangedEventArgs
{
public:
    explicit PropertyChangedEventArgs(std::wstring_view propertyName) : propertyName(propertyName) {}

    const std::wstring& GetPropertyName() const { return propertyName; }

private:
    std::wstring propertyName;
};

} // namespace Tarvenel::ComponentModel
