/*
 * Turns a list of command kinds into actions on a ListPane, each bound to its command. Describe
 * gives the usual text, tool tip and shortcut of a kind; Add lets an entry replace the text only,
 * and returns the bindings in entry order, so callers can set commands later by position.
 */
#include "Windows/ListCommands.h"

#include <QAction>
#include <QKeySequence>

#include "Binding/CommandBinding.h"
#include "Windows/ListPane.h"

namespace Velmora::Desktop
{
namespace
{

struct Description
{
    const char* text;
    const char* toolTip;
    QKeySequence shortcut;
};

Description Describe(ListCommands::Kind kind)
{
    switch (kind)
    {
    case ListCommands::Append:
        return {"Add", "Add one at the end of the list", {}};
    case ListCommands::Insert:
        return {"Insert", "Insert one before the selected row", QKeySequence(Qt::Key_Insert)};
    case ListCommands::Copy:
        return {"Copy", "Copy the selected row after itself", QKeySequence(Qt::CTRL | Qt::Key_D)};
    case ListCommands::Up:
        return {"Up", "Move the selected row up", QKeySequence(Qt::CTRL | Qt::Key_Up)};
    case ListCommands::Down:
        return {"Down", "Move the selected row down", QKeySequence(Qt::CTRL | Qt::Key_Down)};
    case ListCommands::Remove:
        // Remove leaves the switch for the return below it, so that every path through the
        // function returns a description.
        break;
    }
    return {"Remove", "Remove the selected row", QKeySequence(QKeySequence::Delete)};
}

} // namespace

std::vector<CommandBinding*> ListCommands::Add(ListPane& pane, const ErrorReporter& errorReporter,
                                               std::initializer_list<Entry> entries)
{
    std::vector<CommandBinding*> bindings;
    for (const Entry& entry : entries)
    {
        const Description description = Describe(entry.kind);
        // The separator sets the commands that move a row apart from those before them, so Up
        // should come ahead of Down in the entries.
        if (entry.kind == Up)
        {
            pane.AddSeparator();
        }
        QAction* action = pane.AddCommand(entry.text.isEmpty() ? QObject::tr(description.text) : entry.text,
                                          QObject::tr(description.toolTip), description.shortcut);
        bindings.push_back(new CommandBinding(*action, errorReporter, entry.command));
    }
    return bindings;
}

} // namespace Velmora::Desktop
