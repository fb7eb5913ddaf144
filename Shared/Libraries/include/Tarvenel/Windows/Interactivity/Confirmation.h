#pragma once

#include "Tarvenel/Windows/Interactivity/Notification.h"

namespace Tarvenel::Windows::Interactivity
{

// The context of an interaction that asks: the view sets Confirmed when the user accepted. It stays false
// when the user declined or no view answered.
class Confirmation : public Notification
{
public:
    bool GetConfirmed() const { return confirmed; }
    void SetConfirmed(bool value) { confirmed = value; }

private:
    bool confirmed = false;
};

} // namespace Tarvenel::Windows::Interactivity
