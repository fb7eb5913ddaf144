#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QTableView;
class QToolBar;

namespace Velmora::Desktop
{

// A titled list with its commands in a tool bar above it and in its context menu. A command's shortcut
// works while the list has the focus, so Delete removes from the list the user is in.
class ListPane final : public QWidget
{
    Q_OBJECT

public:
    // A long name as users give them, which the name columns show whole.
    static constexpr const char* LongName = "Strings Ensemble";

    ListPane(const QString& title, QTableView* view, QWidget* parent = nullptr);

    QTableView& GetView() const { return *view; }
    const QList<QAction*>& GetCommandActions() const { return commandActions; }

    // The caller binds the action to its command.
    QAction* AddCommand(const QString& text, const QString& toolTip, const QKeySequence& shortcut = {});
    void AddSeparator();
    // Puts another widget under the list (the keyboard strip beneath the key zones).
    void AddFooter(QWidget* footer);
    // The first column takes the room left by the others, which are as wide as their headings or as entry k
    // of widestTexts, the widest text column k shows; called once the view has its model.
    void FitColumns(const QStringList& widestTexts = {});
    // The width at which every column, the first as wide as its widest text, shows whole.
    int GetFittedWidth() const { return fittedWidth; }

private:
    QTableView* view;
    QToolBar* toolBar;
    QList<QAction*> commandActions;
    int fittedWidth = 0;
};

} // namespace Velmora::Desktop
