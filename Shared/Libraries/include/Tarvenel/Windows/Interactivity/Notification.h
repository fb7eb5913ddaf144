#pragma once

#include <string>
#include <utility>

namespace Tarvenel::Windows::Interactivity
{

// The context of an interaction that only informs: the dialog's caption.
class Notification
{
public:
    const std::wstring& GetTitle() const { return title; }
    void SetTitle(std::wstring value) { title = std::move(value); }

private:
    std::wstring title;
};

} // namespace Tarvenel::Windows::Interactivity
