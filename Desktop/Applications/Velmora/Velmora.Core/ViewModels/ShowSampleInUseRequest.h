#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ShowSampleInUseRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Tells the view that the selected sample cannot be removed because zones play it, and asks which of
// them to select.
class ShowSampleInUseRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ShowSampleInUseRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
