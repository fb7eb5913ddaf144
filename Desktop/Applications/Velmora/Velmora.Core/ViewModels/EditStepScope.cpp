#include "ViewModels/EditStepScope.h"

#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{

EditStepScope::EditStepScope(MainWindowViewModel& mainWindowViewModel, const stdext::tstring& description)
    : mainWindowViewModel(mainWindowViewModel)
{
    mainWindowViewModel.BeginStep(description);
}

EditStepScope::~EditStepScope()
{
    try
    {
        mainWindowViewModel.EndStep();
    }
    catch (...)
    {
        // Out of memory for the step: the edit stands and the history stays usable; only this step cannot be
        // undone.
    }
}

} // namespace Velmora::Core::ViewModels
