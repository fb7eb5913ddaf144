/*
 * Gives the undo and redo actions their keys, their command bindings and texts that follow the
 * history. The redo command's CanExecuteChanged event drives UpdateTexts, which asks the view
 * model for both step descriptions and lets Name spread each over menu text, tool bar text and
 * tooltip.
 */
#include "Windows/HistoryActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "Binding/CommandBinding.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Desktop
{
namespace
{

// "&Undo Set Start of Piano_C4", or "&Undo" alone when there is no step; the tool bar shows the verb only.
void Name(QAction& action, const QString& verb, const std::wstring& step)
{
    const QString stepText = QString::fromStdWString(step);
    action.setText(stepText.isEmpty() ? verb : verb + QLatin1Char(' ') + stepText);
    action.setIconText(QString(verb).remove(QLatin1Char('&')));
    // Built from the text set above, so setText has to come first. The QString copies are needed
    // because remove changes the string in place.
    action.setToolTip(QString(action.text()).remove(QLatin1Char('&')));
}

} // namespace

HistoryActions::HistoryActions(MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                               QWidget& window)
    : QObject(&window), viewModel(viewModel), undoAction(new QAction(&window)), redoAction(new QAction(&window)),
      undoBinding(new CommandBinding(*undoAction, errorReporter, &viewModel.GetUndoCommand())),
      redoBinding(new CommandBinding(*redoAction, errorReporter, &viewModel.GetRedoCommand()))
{
    undoAction->setObjectName(QStringLiteral("UndoAction"));
    redoAction->setObjectName(QStringLiteral("RedoAction"));
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Both commands re-query together, the redo command last.
    historyChangedToken =
        viewModel.GetRedoCommand().CanExecuteChanged().Subscribe([this](auto&) { UpdateTexts(); });
    // The event tells of later changes only, so the first texts are set here.
    UpdateTexts();
}

HistoryActions::~HistoryActions()
{
    // The handler captures this and the view model outlives this object, so a subscription left
    // behind would call into a destroyed one.
    viewModel.GetRedoCommand().CanExecuteChanged().Unsubscribe(historyChangedToken);
}

void HistoryActions::UpdateTexts()
{
    Name(*undoAction, tr("&Undo"), viewModel.GetUndoDescription());
    Name(*redoAction, tr("&Redo"), viewModel.GetRedoDescription());
}

} // namespace Velmora::Desktop
