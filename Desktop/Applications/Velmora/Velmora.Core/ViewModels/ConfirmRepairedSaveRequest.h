#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ConfirmRepairedSaveRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view whether a save may go over a pair that was read with repairs.
class ConfirmRepairedSaveRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ConfirmRepairedSaveRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
