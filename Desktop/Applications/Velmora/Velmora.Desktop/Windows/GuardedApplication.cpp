/*
 * Catches exceptions that escape event delivery and turns them into a readable text. notify passes
 * each event on to Qt; when that throws, DescribeFailure builds the message, Report compares it
 * with those already reported, and Show hands it to the sink or opens the box. Show is queued by
 * Report, never called by it directly, so it runs from the event loop.
 */
#include "Windows/GuardedApplication.h"

#include <cstdio>

#include <QEvent>
#include <QMessageBox>
#include <QWidget>

#include "Binding/ErrorReporter.h"

namespace Velmora::Desktop
{
namespace
{

// Press and release share one wording, so the same error from both halves of a click gives the
// same text and counts as one failure in Report.
QString DescribeEvent(const QEvent& event)
{
    switch (event.type())
    {
    case QEvent::Paint:
        return QStringLiteral("Drawing");
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return QStringLiteral("A mouse click on");
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return QStringLiteral("A key press in");
    case QEvent::MetaCall:
        return QStringLiteral("A call queued for");
    case QEvent::Timer:
        return QStringLiteral("A timer of");
    default:
        return QStringLiteral("Event %1 of").arg(static_cast<int>(event.type()));
    }
}

QString ShortClassName(const QObject& object)
{
    // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name;
    // "Velmora::Desktop::KeyZonePane" becomes "KeyZonePane".
    const QString name = QString::fromLatin1(object.metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The receiver's class and the nearest of the editor's own windows and panes that holds it.
QString DescribeReceiver(const QObject& receiver)
{
    const QString name = QStringLiteral("the ") + ShortClassName(receiver);
    for (const QObject* owner = receiver.parent(); owner; owner = owner->parent())
    {
        if (QByteArray(owner->metaObject()->className()).startsWith("Velmora::"))
        {
            return name + QStringLiteral(" in ") + ShortClassName(*owner);
        }
    }
    return name;
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (...)
    {
        // The exception has to be described inside the handler, as std::current_exception gives
        // null outside it.
        Report(DescribeFailure(*receiver, *event, std::current_exception()));
    }
    return false;
}

QString GuardedApplication::DescribeFailure(const QObject& receiver, const QEvent& event,
                                            std::exception_ptr error)
{
    return tr("%1 %2 failed: %3\n\nVelmora goes on, and the open pair is still there; save it before you "
              "try that again.")
        .arg(DescribeEvent(event), DescribeReceiver(receiver), ErrorReporter::Describe(error));
}

void GuardedApplication::Report(const QString& text)
{
    // The full text is the key: same kind of event, same class, same pane and same error count as
    // a repeat.
    if (reported.contains(text))
    {
        std::fprintf(stderr, "velmora-desktop: %s\n", qPrintable(text));
        return;
    }
    reported.insert(text);
    // Shown once the failed event is over: a box opened in the middle of a paint would be drawn by it.
    QMetaObject::invokeMethod(this, [this, text] { Show(text); }, Qt::QueuedConnection);
}

void GuardedApplication::Show(const QString& text)
{
    if (isShowing)
    {
        std::fprintf(stderr, "velmora-desktop: %s\n", qPrintable(text));
        return;
    }
    // exec runs an event loop of its own, so another queued Show can arrive before this one
    // returns; the flag keeps boxes from stacking.
    isShowing = true;
    if (sink)
    {
        sink(text);
    }
    else
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"), text, QMessageBox::Ok,
                        activeWindow());
        box.exec();
    }
    isShowing = false;
}

} // namespace Velmora::Desktop
