#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ShowEmphasisFilterWindowRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view for the emphasis-filter window.
class ShowEmphasisFilterWindowRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ShowEmphasisFilterWindowRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
