/*
 * Sends a toggle of the action to the setter and then sets the check mark from the getter again,
 * as it does when the property is announced.
 */
#include "Binding/ToggleBinding.h"

#include <utility>

#include <QAction>
#include <QSignalBlocker>

namespace Velmora::Desktop
{

ToggleBinding::ToggleBinding(QAction& action, PropertyBinding& owner, std::wstring_view property,
                             std::function<bool()> get, std::function<void(bool)> set,
                             const ErrorReporter& errorReporter)
    : QObject(&action), action(action), get(std::move(get)), set(std::move(set))
{
    action.setCheckable(true);
    connect(&action, &QAction::toggled, this,
            [this, &errorReporter](bool checked)
            {
                const std::exception_ptr error = ErrorReporter::Capture([&] { this->set(checked); });
                Refresh();
                errorReporter.Report(error);
            });
    owner.On({property}, this, [this] { Refresh(); });
    Refresh();
}

void ToggleBinding::Refresh()
{
    // Without the blocker, setChecked would emit toggled and the value just read would go straight
    // back to the setter.
    const QSignalBlocker blocker(action);
    action.setChecked(get());
}

} // namespace Velmora::Desktop
