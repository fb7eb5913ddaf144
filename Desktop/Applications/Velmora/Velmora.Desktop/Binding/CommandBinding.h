#pragma once

#include <any>
#include <functional>
#include <memory>
#include <utility>

#include <QObject>

#include "Binding/ErrorReporter.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/ICommand.h"

class QAction;

namespace Velmora::Desktop
{

// Lets a QAction stand for a view-model command: triggering the action executes the command (an error
// leaving it is reported), and the action is enabled exactly while the command can execute, as its
// CanExecuteChanged says. The command can be exchanged, so that one action serves the selected row's
// command; without a command the action is disabled.
//
// Thread: the user-interface thread only. Lifecycle: the command outlives the binding, or keepAlive holds
// its owner (a row) until the binding lets it go.
class CommandBinding final : public QObject
{
    Q_OBJECT

public:
    using ICommand = Tarvenel::Windows::Input::ICommand;

    CommandBinding(QAction& action, const ErrorReporter& errorReporter, ICommand* command = nullptr,
                   std::shared_ptr<void> keepAlive = {});
    ~CommandBinding() override;

    QAction& GetAction() const { return action; }
    ICommand* GetCommand() const { return command; }

    void SetCommand(ICommand* command, std::shared_ptr<void> keepAlive = {}, std::any parameter = {});

    // Runs the command's execution through runner, which reports what fails (a long command's progress
    // dialog); by default the execution runs directly and its error is reported.
    using Runner = std::function<void(const std::function<void()>& execute)>;
    void SetRunner(Runner value) { runner = std::move(value); }

private:
    void Detach();
    void UpdateEnabled();
    void Execute();

    QAction& action;
    const ErrorReporter& errorReporter;
    ICommand* command = nullptr;
    std::shared_ptr<void> keepAlive;
    std::any parameter;
    Runner runner;
    Tarvenel::ComponentModel::EventToken token;
};

} // namespace Velmora::Desktop
