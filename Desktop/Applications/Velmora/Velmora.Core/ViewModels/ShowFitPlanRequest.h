#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ShowFitPlanRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view to show the rates that would make WAVE files fit the free sample memory, and whether to
// import them at those rates.
class ShowFitPlanRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ShowFitPlanRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
