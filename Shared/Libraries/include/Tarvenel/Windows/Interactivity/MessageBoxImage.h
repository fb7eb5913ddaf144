#pragma once

namespace Tarvenel::Windows::Interactivity
{

// The icon a message box shows; the values are the desktop platform's.
enum class MessageBoxImage
{
    None = 0,
    Error = 16,
    Question = 32,
    Warning = 48,
    Information = 64,
};

} // namespace Tarvenel::Windows::Interactivity
