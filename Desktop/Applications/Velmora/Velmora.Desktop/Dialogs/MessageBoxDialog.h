#pragma once

#include <functional>

#include <QMessageBox>

#include "Tarvenel/Windows/Interactivity/ShowMessageBoxRequestConfirmation.h"

class QWidget;

namespace Velmora::Desktop
{

// The message box a view model asks for: its title, message and button set, with the icon the context
// names or, when it names none, one that fits the question.
class MessageBoxDialog
{
public:
    using Context = Tarvenel::Windows::Interactivity::ShowMessageBoxRequestConfirmation;
    using Result = Tarvenel::Windows::Interactivity::MessageBoxResult;

    MessageBoxDialog() = delete;

    // Shows the box through run (which shows it modally and returns its dialog code) and fills in Result
    // and Confirmed (true for OK and Yes). Closing the box counts as its escape answer: Cancel where there
    // is one, otherwise No, or OK for a lone OK button.
    static void Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run);

    static QMessageBox::StandardButtons ToButtons(Tarvenel::Windows::Interactivity::MessageBoxButton button);
    static QMessageBox::Icon ToIcon(const Context& context);
    static Result ToResult(QMessageBox::StandardButton button);
};

} // namespace Velmora::Desktop
