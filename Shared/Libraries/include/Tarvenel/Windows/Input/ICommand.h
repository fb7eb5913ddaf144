#pragma once

#include <any>

#include "Tarvenel/ComponentModel/Event.h"

namespace Tarvenel::Windows::Input
{

// What the view sees of a command: it asks whether the command can run, runs it, and asks again whenever
// CanExecuteChanged is raised (with the command as sender). The parameter is whatever the view binds; an
// empty value means none. Execute does not consult CanExecute: keeping the control disabled is the view's
// part.
//
// Thread: the user-interface thread only.
class ICommand
{
public:
    using CanExecuteChangedEvent = ComponentModel::Event<ICommand&>;

    ICommand(const ICommand&) = delete;
    ICommand& operator=(const ICommand&) = delete;
    virtual ~ICommand() = default;

    virtual void Execute(const std::any& parameter) = 0;
    virtual bool CanExecute(const std::any& parameter) const = 0;
    virtual CanExecuteChangedEvent& CanExecuteChanged() = 0;

protected:
    ICommand() = default;
};

} // namespace Tarvenel::Windows::Input
