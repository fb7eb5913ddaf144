#pragma once

#include "Tarvenel/Windows/Interactivity/InteractionRequest.h"
#include "ViewModels/ShowImportWindowRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

// Asks the view for the import window.
class ShowImportWindowRequest final
    : public Tarvenel::Windows::Interactivity::InteractionRequest<ShowImportWindowRequestConfirmation>
{
};

} // namespace Velmora::Core::ViewModels
