#pragma once

#include <initializer_list>
#include <vector>

#include <QString>

#include "Binding/ErrorReporter.h"
#include "Tarvenel/Windows/Input/ICommand.h"

namespace Velmora::Desktop
{

class CommandBinding;
class ListPane;

// The commands every list has, with the same names and shortcuts in each: Insert, Ctrl+D to copy,
// Ctrl+Up and Ctrl+Down to move, Delete to remove.
class ListCommands
{
public:
    enum Kind
    {
        Append,
        Insert,
        Copy,
        Up,
        Down,
        Remove,
    };

    struct Entry
    {
        Kind kind;
        Tarvenel::Windows::Input::ICommand* command;
        // In place of the usual name ("Add WAVE files..." for the sample list).
        QString text = {};
    };

    ListCommands() = delete;

    // Adds an action per entry to the pane, bound to its command (which may be null until a row that owns
    // the commands is selected); returns the bindings in the entries' order.
    static std::vector<CommandBinding*> Add(ListPane& pane, const ErrorReporter& errorReporter,
                                            std::initializer_list<Entry> entries);
};

} // namespace Velmora::Desktop
