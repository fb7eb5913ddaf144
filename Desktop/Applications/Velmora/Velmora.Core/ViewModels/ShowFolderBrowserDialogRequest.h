#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ShowFolderBrowserDialogRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view for a dialog that picks a folder.
class ShowFolderBrowserDialogRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ShowFolderBrowserDialogRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
