#pragma once

#include <string>
#include <utility>

namespace Tarvenel::Windows::Interactivity
{

// The context of an interaction that only informs: the dialog's caption and what it shows.
class Notification
{
public:
    const std::wstring& GetTitle() const { return title; }
    void SetTitle(std::wstring value) { title = std::move(value); }

    const std::wstring& GetContent() const { return content; }
    void SetContent(std::wstring value) { content = std::move(value); }

private:
    std::wstring title;
    std::wstring content;
};

} // namespace Tarvenel::Windows::Interactivity
