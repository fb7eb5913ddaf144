#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <QApplication>
#include <QSet>
#include <QString>

namespace Velmora::Desktop
{

// The application object of the editor: an error that leaves an event handler (a paint, a click, a queued
// call) is caught at the event loop and shown in a message box that says what failed, and the program goes
// on with the document open. The commands report their own errors; this catches what nothing else did.
//
// The box comes once the failed event is over. The same failure is shown once: a paint that fails fails
// again on every repaint, and a box per repaint would keep the user from saving. Repeats, and failures
// while a box is up, go to standard error.
//
// Thread: the user-interface thread only.
class GuardedApplication final : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Sends each report to sink in place of the message box (a run without a user).
    void SetSink(std::function<void(const QString&)> value) { sink = std::move(value); }

    // "Drawing the QTableView in KeyZonePane failed: ..." for an error that left the receiver's handler.
    static QString DescribeFailure(const QObject& receiver, const QEvent& event, std::exception_ptr error);

private:
    void Report(const QString& text);
    void Show(const QString& text);

    std::function<void(const QString&)> sink;
    QSet<QString> reported;
    bool isShowing = false;
};

} // namespace Velmora::Desktop
