#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class ErrorReporter;

// Watches the open pair's folder and its two files, and once they have been quiet for a moment tells the
// view model, which offers a reload when another program changed them (its own saves are no change to it).
// A save replaces the files, which ends their watch, so every look at them watches them again.
//
// Thread: the user-interface thread only.
class PairWatcher final : public QObject
{
    Q_OBJECT

public:
    // Another program's save renames and flushes two files; one look after it has ended is enough.
    static constexpr int QuietMilliseconds = 300;

    PairWatcher(Core::ViewModels::MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                QObject* parent);

    // Watches the view model's CurrentPath (nothing for a document without a folder).
    void Rewatch();
    QStringList GetWatched() const;

private:
    void Look();

    Core::ViewModels::MainWindowViewModel& viewModel;
    const ErrorReporter& errorReporter;
    QFileSystemWatcher watcher;
    QTimer quiet;
    // The offer is a modal question, in whose event loop more changes may arrive.
    bool isLooking = false;
};

} // namespace Velmora::Desktop
