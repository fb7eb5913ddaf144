#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowOpenFileDialogRequestConfirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// Asks the view for a dialog that picks files to open.
class ShowOpenFileDialogRequest final : public InteractionRequest<ShowOpenFileDialogRequestConfirmation>
{
};

} // namespace Tarvenel::Windows::Interactivity
