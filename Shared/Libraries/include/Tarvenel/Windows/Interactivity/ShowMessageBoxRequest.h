#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowMessageBoxRequestConfirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// Asks the view for a message box.
class ShowMessageBoxRequest final : public InteractionRequest<ShowMessageBoxRequestConfirmation>
{
};

} // namespace Tarvenel::Windows::Interactivity
