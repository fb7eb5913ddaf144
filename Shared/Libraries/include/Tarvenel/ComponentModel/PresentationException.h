#pragma once

#include <exception>
#include <string>

namespace Tarvenel::ComponentModel
{

// An error that leaves a view model for the view, which shows its message to the user as it stands. It does
// not derive from the lower layers' exceptions, so a handler that converts those lets it pass unchanged.
class PresentationException : public std::exception
{
public:
    explicit PresentationException(std::wstring message = {});

    const std::wstring& GetMessage() const { return message; }

    // The message in UTF-8.
    const char* what() const noexcept override { return utf8Message.c_str(); }

private:
    std::wstring message;
    std::string utf8Message;
};

} // namespace Tarvenel::ComponentModel
