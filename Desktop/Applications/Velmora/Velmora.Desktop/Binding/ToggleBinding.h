#pragma once

#include <functional>
#include <string_view>

#include <QObject>

#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"

class QAction;

namespace Velmora::Desktop
{

// A checkable QAction over a boolean property of a view model: toggling it sets the property, and the
// check mark shows the property's value, also after a refusal (which is reported).
//
// Thread: the user-interface thread only. Lifecycle: a child of the action; the owner binding outlives it.
class ToggleBinding final : public QObject
{
    Q_OBJECT

public:
    ToggleBinding(QAction& action, PropertyBinding& owner, std::wstring_view property,
                  std::function<bool()> get, std::function<void(bool)> set,
                  const ErrorReporter& errorReporter);

private:
    void Refresh();

    QAction& action;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

} // namespace Velmora::Desktop
