#pragma once

#include <string>
#include <utility>

#include "Tarvenel/Windows/Interactivity/Confirmation.h"
#include "Tarvenel/Windows/Interactivity/MessageBoxButton.h"
#include "Tarvenel/Windows/Interactivity/MessageBoxImage.h"
#include "Tarvenel/Windows/Interactivity/MessageBoxResult.h"

namespace Tarvenel::Windows::Interactivity
{

// A message box: Title (the caption), Message, the Button set and Image to show, and the Result the user
// chose, which the view fills in. A caller that leaves Button alone gets a single OK button.
class ShowMessageBoxRequestConfirmation : public Confirmation
{
public:
    const std::wstring& GetMessage() const { return message; }
    void SetMessage(std::wstring value) { message = std::move(value); }

    MessageBoxButton GetButton() const { return button; }
    void SetButton(MessageBoxButton value) { button = value; }

    MessageBoxImage GetImage() const { return image; }
    void SetImage(MessageBoxImage value) { image = value; }

    MessageBoxResult GetResult() const { return result; }
    void SetResult(MessageBoxResult value) { result = value; }

private:
    std::wstring message;
    MessageBoxButton button = MessageBoxButton::OK;
    MessageBoxImage image = MessageBoxImage::None;
    MessageBoxResult result = MessageBoxResult::None;
};

} // namespace Tarvenel::Windows::Interactivity
