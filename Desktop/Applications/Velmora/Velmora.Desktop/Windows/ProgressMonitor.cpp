/*
 * Drives a progress bar from inside a running command. Advance and SetProgress record the steps
 * and call Update, which limits the repaints, shows the dialog once the work has lasted 400 ms and
 * handles pending events so that the window redraws.
 */
#include "Windows/ProgressMonitor.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Velmora::Desktop
{
namespace
{

// Work shorter than this shows no dialog.
constexpr qint64 ShowAfterMilliseconds = 400;
// The least time between two repaints of the window.
constexpr qint64 UpdateEveryMilliseconds = 40;

} // namespace

ProgressMonitor::ProgressMonitor(QWidget& window, const QString& label)
    : dialog(new QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)),
      bar(new QProgressBar(dialog))
{
    dialog->setWindowTitle(QObject::tr("Velmora"));
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(label, dialog));
    layout->addWidget(bar);
    bar->setMinimumWidth(320);
    sinceStart.start();
    sinceUpdate.start();
}

ProgressMonitor::~ProgressMonitor()
{
    // The subscriptions call Advance on this object, so they must end before it does.
    for (const auto& unsubscribe : unsubscribers)
    {
        unsubscribe();
    }
    delete dialog;
}

void ProgressMonitor::Advance()
{
    ++done;
    Update(false);
}

void ProgressMonitor::SetProgress(int newDone, int newTotal)
{
    done = newDone;
    total = newTotal;
    // Otherwise Update would replace the given total with the estimate.
    estimate = nullptr;
    Update(true);
}

bool ProgressMonitor::IsShown() const
{
    return dialog->isVisible();
}

void ProgressMonitor::Update(bool force)
{
    if (!force && sinceUpdate.elapsed() < UpdateEveryMilliseconds)
    {
        return;
    }
    sinceUpdate.restart();
    if (estimate)
    {
        total = estimate();
    }
    if (!dialog->isVisible() && sinceStart.elapsed() >= ShowAfterMilliseconds)
    {
        dialog->show();
    }
    // The maximum stays above the done steps, so the bar does not look full while work goes on,
    // even when the estimate is low: 5 done of 3 gives a maximum of 6.
    bar->setMaximum(std::max(total, done + 1));
    bar->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace Velmora::Desktop
