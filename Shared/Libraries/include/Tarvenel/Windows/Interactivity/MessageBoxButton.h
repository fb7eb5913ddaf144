#pragma once

namespace Tarvenel::Windows::Interactivity
{

// The buttons a message box offers; the values are those of the desktop platform the callers came from.
enum class MessageBoxButton
{
    OK = 0,
    OKCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
};

} // namespace Tarvenel::Windows::Interactivity
