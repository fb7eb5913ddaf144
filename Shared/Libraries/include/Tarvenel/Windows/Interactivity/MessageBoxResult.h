#pragma once

namespace Tarvenel::Windows::Interactivity
{

// The button the user pressed; None until the view answers. The values are the desktop platform's.
enum class MessageBoxResult
{
    None = 0,
    OK = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

} // namespace Tarvenel::Windows::Interactivity
