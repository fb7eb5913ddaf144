#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowSaveFileDialogRequestConfirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// Asks the view for a dialog that picks the file to save to.
class ShowSaveFileDialogRequest final : public InteractionRequest<ShowSaveFileDialogRequestConfirmation>
{
};

} // namespace Tarvenel::Windows::Interactivity
