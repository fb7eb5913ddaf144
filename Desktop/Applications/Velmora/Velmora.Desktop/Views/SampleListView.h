#pragma once

#include <QStringList>
#include <QTableView>

namespace Velmora::Desktop
{

// The sample list's table, which takes WAVE files and folders dropped on it: a drop on a row asks to
// insert there, a drop below the rows to append. Shift held while dropping asks for a multisample too.
class SampleListView final : public QTableView
{
    Q_OBJECT

public:
    explicit SampleListView(QWidget* parent = nullptr);

Q_SIGNALS:
    // row is -1 below the last row.
    void filesDropped(const QStringList& paths, int row, bool isMultisampleWanted);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace Velmora::Desktop
