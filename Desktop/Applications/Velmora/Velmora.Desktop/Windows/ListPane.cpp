/*
 * Lays out a heading, a tool bar and a table, and puts each command into both the tool bar and the
 * table's context menu as one shared action. The same actions are kept in a list, separators
 * included, from which the main window fills its Edit menu. FitColumns sets the column widths from
 * sample texts and adds up the width at which the whole list fits.
 */
#include "Windows/ListPane.h"

#include <algorithm>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace Velmora::Desktop
{

ListPane::ListPane(const QString& title, QTableView* view, QWidget* parent)
    : QWidget(parent), view(view), toolBar(new QToolBar(this))
{
    view->setParent(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the context menu consists of the view's own actions, which is why
    // AddCommand and AddSeparator add theirs to the view.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->setAlternatingRowColors(true);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A screen reader names the list and its commands by the pane's title.
    view->setAccessibleName(title);
    toolBar->setAccessibleName(tr("%1 commands").arg(title));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->setIconSize({16, 16});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The label shows rich text, so a title with < or & in it has to be escaped to appear as
    // written.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
    layout->addWidget(heading);
    layout->addWidget(toolBar);
    layout->addWidget(view, 1);
}

QAction* ListPane::AddCommand(const QString& text, const QString& toolTip, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setToolTip(toolTip);
    action->setStatusTip(toolTip);
    if (!shortcut.isEmpty())
    {
        action->setShortcut(shortcut);
        // Several lists share the same shortcuts. With the default window-wide context Delete
        // would be ambiguous between them, and Qt then triggers none of the actions.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    view->addAction(action);
    toolBar->addAction(action);
    commandActions.append(action);
    return action;
}

void ListPane::AddSeparator()
{
    // This separator serves the context menu and the Edit menu; the tool bar makes one of its own.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    view->addAction(separator);
    toolBar->addSeparator();
    commandActions.append(separator);
}

void ListPane::AddFooter(QWidget* footer)
{
    footer->setParent(this);
    layout()->addWidget(footer);
}

void ListPane::FitColumns(const QStringList& widestTexts)
{
    QHeaderView& header = *view->horizontalHeader();
    // The first column takes the spare width instead of the last one, which the constructor had
    // set to stretch.
    header.setStretchLastSection(false);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    // Fixed widths: fitting to the contents would measure every row at every change of a long list.
    constexpr int Padding = 16;
    constexpr int LeastWidth = 48;
    const auto widthOf = [&](int column)
    {
        const QString heading = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // A column beyond the end of widestTexts gets an empty text, so its heading or the least
        // width decides. With a heading of 60 pixels and a text of 90 the width is 90 + 16 = 106.
        const QString widest = widestTexts.value(column);
        return std::max({LeastWidth, header.fontMetrics().horizontalAdvance(heading),
                         view->fontMetrics().horizontalAdvance(widest)}) +
               Padding;
    };
    // The row numbers, the frame and a vertical scroll bar beside the columns.
    constexpr int RowNumberDigits = 3;
    const int rowNumbersWidth =
        view->verticalHeader()->fontMetrics().horizontalAdvance(QString(RowNumberDigits, QLatin1Char('0')));
    // The sum starts afresh here, so FitColumns can run again for a new model. The first column
    // counts with its own text's width, although on screen it stretches.
    fittedWidth = rowNumbersWidth + 2 * view->frameWidth() +
                  view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + widthOf(0);
    for (int column = 1; column < header.count(); ++column)
    {
        header.resizeSection(column, widthOf(column));
        fittedWidth += widthOf(column);
    }
    fittedWidth += layout()->contentsMargins().left() + layout()->contentsMargins().right();
}

} // namespace Velmora::Desktop
