/*
 * Keeps a list of folders in QSettings and builds a menu from it. Nothing is cached: Add and Clear
 * write the stored list, and FillMenu reads it afresh whenever the menu is about to show, checking
 * on disk which folders still hold both image files. Choosing an entry hands its folder to the
 * callback given at construction.
 */
#include "Windows/RecentFolders.h"

#include <string_view>
#include <utility>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "DataModels/SampleImage.h"

namespace Velmora::Desktop
{
namespace
{

const QString SettingsKey = QStringLiteral("RecentFolders");

bool HoldsFile(const QString& folder, std::wstring_view fileName)
{
    return QFileInfo::exists(
        QDir(folder).filePath(QString::fromWCharArray(fileName.data(), static_cast<qsizetype>(fileName.size()))));
}

bool HoldsPair(const QString& folder)
{
    using Core::DataModels::SampleImage;
    return HoldsFile(folder, SampleImage::MetaImageFileName) && HoldsFile(folder, SampleImage::SampleImageFileName);
}

} // namespace

RecentFolders::RecentFolders(QMenu& menu, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), menu(menu), open(std::move(open))
{
    connect(&menu, &QMenu::aboutToShow, this, &RecentFolders::FillMenu);
    FillMenu();
}

QStringList RecentFolders::GetFolders() const
{
    return QSettings().value(SettingsKey).toStringList();
}

void RecentFolders::Add(const QString& folder)
{
    if (folder.isEmpty())
    {
        return;
    }
    // A folder saved to as "pair/" is the one opened as "pair".
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList folders = GetFolders();
    // Removed before it is put first, so a folder opened again moves up and is not listed twice.
    // With eight stored, a new one pushes out the oldest.
    folders.removeAll(cleaned);
    folders.prepend(cleaned);
    Store(folders.mid(0, MaximumCount));
}

void RecentFolders::Clear()
{
    Store({});
}

// The menu follows when it next opens: an action of it may be what is running now.
void RecentFolders::Store(const QStringList& folders)
{
    QSettings().setValue(SettingsKey, folders);
}

void RecentFolders::FillMenu()
{
    menu.clear();
    const QStringList folders = GetFolders();
    for (int number = 0; number < folders.size(); ++number)
    {
        const QString& folder = folders[number];
        // The number is the entry's mnemonic, and an ampersand in the path is doubled so that Qt
        // shows it instead of taking it for another mnemonic.
        QAction* action = menu.addAction(
            tr("&%1 %2").arg(number + 1).arg(QDir::toNativeSeparators(folder).replace(QLatin1Char('&'),
                                                                                       QStringLiteral("&&"))));
        action->setEnabled(HoldsPair(folder));
        if (!action->isEnabled())
        {
            action->setToolTip(tr("No META.IMG and SAMPLE.IMG in this folder now"));
        }
        // The folder is captured by value, since the list it comes from ends with this call.
        connect(action, &QAction::triggered, this, [this, folder] { open(folder); });
    }
    menu.addSeparator();
    QAction* clear = menu.addAction(tr("&Clear list"), this, &RecentFolders::Clear);
    clear->setEnabled(!folders.isEmpty());
}

} // namespace Velmora::Desktop
