#pragma once

namespace Tarvenel::ComponentModel
{

// Handed to a handler that may veto what is about to happen, such as a window closing.
class CancelEventArgs
{
public:
    bool GetCancel() const { return cancel; }
    void SetCancel(bool value) { cancel = value; }

private:
    bool cancel = false;
};

} // namespace Tarvenel::ComponentModel
