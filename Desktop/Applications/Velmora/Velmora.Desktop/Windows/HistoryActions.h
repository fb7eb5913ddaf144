#pragma once

#include <QObject>

#include "Binding/ErrorReporter.h"
#include "Tarvenel/ComponentModel/EventToken.h"

class QAction;
class QWidget;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class CommandBinding;

// Edit > Undo and Redo over the main window view model's commands: enabled while the command can execute,
// named after the step it would take back or bring again ("Undo Set Start of Piano_C4"), with the usual keys
// (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y). On a tool bar they read "Undo" and "Redo", the step in the tooltip.
//
// Thread: the user-interface thread only. Lifecycle: a child of the window; the view model outlives it.
class HistoryActions final : public QObject
{
    Q_OBJECT

public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;

    HistoryActions(MainWindowViewModel& viewModel, const ErrorReporter& errorReporter, QWidget& window);
    ~HistoryActions() override;

    QAction& GetUndoAction() const { return *undoAction; }
    QAction& GetRedoAction() const { return *redoAction; }
    CommandBinding& GetUndoBinding() const { return *undoBinding; }
    CommandBinding& GetRedoBinding() const { return *redoBinding; }

private:
    void UpdateTexts();

    MainWindowViewModel& viewModel;
    QAction* undoAction;
    QAction* redoAction;
    CommandBinding* undoBinding;
    CommandBinding* redoBinding;
    // The commands re-query when the history moves, which is when the names change.
    Tarvenel::ComponentModel::EventToken historyChangedToken;
};

} // namespace Velmora::Desktop
