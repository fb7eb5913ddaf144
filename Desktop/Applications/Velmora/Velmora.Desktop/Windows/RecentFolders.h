#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace Velmora::Desktop
{

// The folders of the pairs last opened or saved, newest first, kept in the user's settings (QSettings) so
// that File > Open Recent lists them in the next session too. The menu is filled each time it opens, so a
// change shows there the next time; a folder that no longer holds a pair (a drive not plugged in) is shown
// disabled rather than forgotten.
//
// Thread: the user-interface thread only.
class RecentFolders final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaximumCount = 8;

    // open is called with the folder the user chose from the menu.
    RecentFolders(QMenu& menu, std::function<void(const QString&)> open, QObject* parent = nullptr);

    QStringList GetFolders() const;
    // Puts the folder first; an empty one is ignored.
    void Add(const QString& folder);
    void Clear();

private:
    void FillMenu();
    void Store(const QStringList& folders);

    QMenu& menu;
    std::function<void(const QString&)> open;
};

} // namespace Velmora::Desktop
