#pragma once

#include <memory>
#include <utility>

#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

class ImportWindowViewModel;

// The import window's context: the view model the window binds to. The main window sets it before the
// request and clears it once the window has closed; the view sets Confirmed when the user chose to import.
class ShowImportWindowRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    const std::shared_ptr<ImportWindowViewModel>& GetViewModel() const { return viewModel; }
    void SetViewModel(std::shared_ptr<ImportWindowViewModel> value) { viewModel = std::move(value); }

private:
    std::shared_ptr<ImportWindowViewModel> viewModel;
};

} // namespace Velmora::Core::ViewModels
