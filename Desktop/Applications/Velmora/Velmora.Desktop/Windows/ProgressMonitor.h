#pragma once

#include <functional>
#include <vector>

#include <QElapsedTimer>
#include <QString>

#include "Tarvenel/Collections/ObservableCollection.h"

class QDialog;
class QProgressBar;
class QWidget;

namespace Velmora::Desktop
{

// Shows the progress of a long command while it runs on the user-interface thread, and lets the window
// repaint in the meantime. The view models never leave that thread: the steps are the notifications that
// arrive from within the command (rows added or removed, WAVE files about to be inserted). At a step the
// monitor updates at most every few dozen milliseconds and then handles the pending paint and timer
// events, but no input, so nothing can start another command while this one runs. The dialog appears
// only for work that lasts.
//
// Thread: the user-interface thread only. Lifecycle: lives for one command; the followed lists outlive it.
class ProgressMonitor
{
public:
    ProgressMonitor(QWidget& window, const QString& label);
    ProgressMonitor(const ProgressMonitor&) = delete;
    ProgressMonitor& operator=(const ProgressMonitor&) = delete;
    ~ProgressMonitor();

    // Each change of the list counts as a step.
    template <class T> void Follow(Tarvenel::Collections::ObservableCollection<T>& collection)
    {
        const auto token =
            collection.CollectionChanged().Subscribe([this](auto&, const auto&) { Advance(); });
        unsubscribers.push_back([&collection, token] { collection.CollectionChanged().Unsubscribe(token); });
    }

    // How many steps the whole command takes, asked again at each update, as the work may learn it late.
    void SetEstimate(std::function<int()> value) { estimate = std::move(value); }
    void Advance();
    // Done steps of total, where the command counts its own (the files of an insertion).
    void SetProgress(int done, int total);

    bool IsShown() const;

private:
    void Update(bool force);

    QDialog* dialog;
    QProgressBar* bar;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceUpdate;
    std::function<int()> estimate;
    std::vector<std::function<void()>> unsubscribers;
    int done = 0;
    int total = 0;
};

} // namespace Velmora::Desktop
