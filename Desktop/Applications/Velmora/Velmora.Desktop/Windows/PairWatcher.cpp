/*
 * Gathers bursts of file-system signals into one call to the view model. Each signal restarts a
 * single-shot timer, and its timeout runs Look, which renews the watch and then calls
 * NoticeChangeOnDisk through the error reporter. The constructor starts the first watch itself.
 */
#include "Windows/PairWatcher.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "Binding/ErrorReporter.h"
#include "DataModels/SampleImage.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Desktop
{

PairWatcher::PairWatcher(Core::ViewModels::MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                         QObject* parent)
    : QObject(parent), viewModel(viewModel), errorReporter(errorReporter)
{
    quiet.setSingleShot(true);
    quiet.setInterval(QuietMilliseconds);
    connect(&quiet, &QTimer::timeout, this, &PairWatcher::Look);
    const auto restart = [this] { quiet.start(); };
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, restart);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, restart);
    Rewatch();
}

void PairWatcher::Rewatch()
{
    // The old paths go first, so that after a change of document only the current folder is
    // watched, or nothing when the path is empty.
    const QStringList watched = GetWatched();
    if (!watched.isEmpty())
    {
        watcher.removePaths(watched);
    }
    const QString path = QString::fromStdWString(viewModel.GetCurrentPath());
    if (path.isEmpty())
    {
        return;
    }
    const QDir folder(path);
    QStringList paths{folder.path()};
    for (const std::wstring_view name : {Core::DataModels::SampleImage::MetaImageFileName,
                                         Core::DataModels::SampleImage::SampleImageFileName})
    {
        const QString file = folder.filePath(QString::fromWCharArray(name.data(), name.size()));
        // A file that is missing now is left out; the folder's watch signals its arrival, and the
        // next Look adds it.
        if (QFileInfo::exists(file))
        {
            paths << file;
        }
    }
    watcher.addPaths(paths);
}

QStringList PairWatcher::GetWatched() const
{
    return watcher.directories() + watcher.files();
}

void PairWatcher::Look()
{
    // Not over another question (the save's own about this very change, say): once it is answered.
    if (isLooking || QApplication::activeModalWidget())
    {
        // Tries again after each 300 ms until the question is closed, so the change is put off and
        // not lost.
        quiet.start();
        return;
    }
    isLooking = true;
    // Renewed before the notice, so that a change made while the question is open is still
    // signalled.
    Rewatch();
    errorReporter.Run([this] { viewModel.NoticeChangeOnDisk(); });
    isLooking = false;
}

} // namespace Velmora::Desktop
