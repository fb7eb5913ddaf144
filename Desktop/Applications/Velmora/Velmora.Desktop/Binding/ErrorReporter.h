#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <QString>

class QWidget;

namespace Velmora::Desktop
{

// Shows the user an error that left a view model or the layers below: the library's description and,
// where there is one, the result code, in a message box over the window. Nothing else happens, so the
// window stays usable.
//
// Thread: the user-interface thread only.
class ErrorReporter
{
public:
    explicit ErrorReporter(QWidget* parent) : parent(parent) {}

    // Sends the text of every error to sink in place of the message box (a run without a user).
    void SetSink(std::function<void(const QString&)> value) { sink = std::move(value); }

    // Runs the work; an error leaving it is shown. Returns whether the work completed.
    bool Run(const std::function<void()>& work) const;
    // Shows an error caught elsewhere; an empty pointer shows nothing.
    void Report(std::exception_ptr error) const;

    // Runs the work and hands back the error that left it, empty when none did, so that a caller can put
    // its widgets right before the message appears.
    static std::exception_ptr Capture(const std::function<void()>& work);
    // The text the user reads: the message without its line break, then the result code when there is one.
    static QString Describe(std::exception_ptr error);

private:
    QWidget* parent;
    std::function<void(const QString&)> sink;
};

} // namespace Velmora::Desktop
