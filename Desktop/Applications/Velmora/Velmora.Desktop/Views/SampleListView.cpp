/*
 * Takes drags that carry local files and turns a drop into the filesDropped signal, leaving the
 * insertion to whoever listens. The three handlers share the LocalPaths test and do not call the
 * base class, so the table's model has no say in what is accepted.
 */
#include "Views/SampleListView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Velmora::Desktop
{
namespace
{

QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
    {
        return paths;
    }
    for (const QUrl& url : data->urls())
    {
        // Other links are left out one by one: a drop of one file and one web link still goes
        // through with one path.
        if (url.isLocalFile())
        {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

} // namespace

SampleListView::SampleListView(QWidget* parent) : QTableView(parent)
{
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void SampleListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (LocalPaths(event->mimeData()).isEmpty())
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SampleListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (LocalPaths(event->mimeData()).isEmpty())
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SampleListView::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty())
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Past the last row indexAt returns an invalid index, whose row is -1.
    const int row = indexAt(event->position().toPoint()).row();
    Q_EMIT filesDropped(paths, row, event->modifiers().testFlag(Qt::ShiftModifier));
}

} // namespace Velmora::Desktop
