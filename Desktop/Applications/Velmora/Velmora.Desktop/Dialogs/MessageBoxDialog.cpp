/*
 * Turns a view model's request for a message box into a QMessageBox and writes the user's answer
 * back into the request. Ask builds the box from the context through ToIcon and ToButtons, hands
 * it to the caller's run function, and then maps the button clicked through ToResult. The context
 * is the only channel back, and its result is set only once run has returned.
 */
#include "Dialogs/MessageBoxDialog.h"

namespace Velmora::Desktop
{
namespace
{

using Tarvenel::Windows::Interactivity::MessageBoxButton;
using Tarvenel::Windows::Interactivity::MessageBoxImage;

// This choice serves twice in Ask: as the box's escape button and as the answer when no button was
// clicked. It must name a button that ToButtons adds for the same set.
QMessageBox::StandardButton EscapeButton(MessageBoxButton button)
{
    switch (button)
    {
    case MessageBoxButton::OK:
        return QMessageBox::Ok;
    case MessageBoxButton::YesNo:
        return QMessageBox::No;
    case MessageBoxButton::OKCancel:
    case MessageBoxButton::YesNoCancel:
        break;
    }
    return QMessageBox::Cancel;
}

} // namespace

void MessageBoxDialog::Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run)
{
    QMessageBox box(ToIcon(context), QString::fromStdWString(context.GetTitle()),
                    QString::fromStdWString(context.GetMessage()), ToButtons(context.GetButton()), parent);
    box.setEscapeButton(EscapeButton(context.GetButton()));
    // The dialog code is ignored; the answer is read from the clicked button.
    run(box);
    const auto* clicked = box.clickedButton();
    // No button is recorded when run ends the box without a click, for instance from code. A
    // Yes/No box then answers No and is not confirmed, while a lone OK box answers OK and is
    // confirmed.
    const QMessageBox::StandardButton answer =
        clicked ? box.standardButton(box.clickedButton()) : EscapeButton(context.GetButton());
    context.SetResult(ToResult(answer));
    context.SetConfirmed(answer == QMessageBox::Ok || answer == QMessageBox::Yes);
}

QMessageBox::StandardButtons MessageBoxDialog::ToButtons(MessageBoxButton button)
{
    switch (button)
    {
    case MessageBoxButton::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButton::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxButton::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButton::OK:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon MessageBoxDialog::ToIcon(const Context& context)
{
    switch (context.GetImage())
    {
    case MessageBoxImage::Error:
        return QMessageBox::Critical;
    case MessageBoxImage::Question:
        return QMessageBox::Question;
    case MessageBoxImage::Warning:
        return QMessageBox::Warning;
    case MessageBoxImage::Information:
        return QMessageBox::Information;
    case MessageBoxImage::None:
        break;
    }
    // Reached when the context names no image: a lone OK only informs, whereas a set with a choice
    // asks something.
    return context.GetButton() == MessageBoxButton::OK ? QMessageBox::Information : QMessageBox::Question;
}

MessageBoxDialog::Result MessageBoxDialog::ToResult(QMessageBox::StandardButton button)
{
    switch (button)
    {
    case QMessageBox::Ok:
        return Result::OK;
    case QMessageBox::Yes:
        return Result::Yes;
    case QMessageBox::No:
        return Result::No;
    case QMessageBox::Cancel:
        return Result::Cancel;
    // Covers the standard buttons that ToButtons does not put in a box.
    default:
        return Result::None;
    }
}

} // namespace Velmora::Desktop
