/*
 * Connects a QAction's triggered signal to an exchangeable command and copies the command's
 * CanExecute answer into the action's enabled state. SetCommand moves the CanExecuteChanged
 * subscription from the old command to the new one. Execute works on local copies, so a command
 * may call SetCommand while it runs.
 */
#include "Binding/CommandBinding.h"

#include <utility>

#include <QAction>

namespace Velmora::Desktop
{

CommandBinding::CommandBinding(QAction& action, const ErrorReporter& errorReporter, ICommand* command,
                               std::shared_ptr<void> keepAlive)
    : QObject(&action), action(action), errorReporter(errorReporter)
{
    connect(&action, &QAction::triggered, this, &CommandBinding::Execute);
    SetCommand(command, std::move(keepAlive));
}

CommandBinding::~CommandBinding()
{
    Detach();
}

void CommandBinding::SetCommand(ICommand* newCommand, std::shared_ptr<void> newKeepAlive,
                                std::any newParameter)
{
    // Unsubscribing comes before keepAlive is replaced, since that assignment may release the old
    // command's owner.
    Detach();
    command = newCommand;
    keepAlive = std::move(newKeepAlive);
    parameter = std::move(newParameter);
    if (command)
    {
        token = command->CanExecuteChanged().Subscribe([this](ICommand&) { UpdateEnabled(); });
    }
    UpdateEnabled();
}

void CommandBinding::Detach()
{
    if (command)
    {
        command->CanExecuteChanged().Unsubscribe(token);
    }
    // With command null, a second Detach skips the unsubscription, as when the destructor follows
    // SetCommand(nullptr).
    command = nullptr;
    token = {};
}

void CommandBinding::UpdateEnabled()
{
    action.setEnabled(command && command->CanExecute(parameter));
}

void CommandBinding::Execute()
{
    if (!command)
    {
        return;
    }
    // The command may exchange this binding's command (a selection that moves); its owner stays alive
    // until the command has returned.
    ICommand* const executed = command;
    const std::shared_ptr<void> owner = keepAlive;
    const std::any argument = parameter;
    const auto execute = [&] { executed->Execute(argument); };
    if (runner)
    {
        runner(execute);
    }
    else
    {
        errorReporter.Run(execute);
    }
}

} // namespace Velmora::Desktop
