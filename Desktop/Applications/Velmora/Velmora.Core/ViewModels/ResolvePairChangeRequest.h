#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ResolvePairChangeRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view what a save does over a pair that changed on disk since it was read.
class ResolvePairChangeRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ResolvePairChangeRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
