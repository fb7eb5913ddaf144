#pragma once

#include <memory>
#include <utility>

#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

class EmphasisFilterWindowViewModel;

// The emphasis-filter window's context: the view model the window binds to. When several WAVE files are
// inserted one context serves them all, so the view sets Confirmed anew on every raise.
class ShowEmphasisFilterWindowRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    const std::shared_ptr<EmphasisFilterWindowViewModel>& GetViewModel() const { return viewModel; }
    void SetViewModel(std::shared_ptr<EmphasisFilterWindowViewModel> value) { viewModel = std::move(value); }

private:
    std::shared_ptr<EmphasisFilterWindowViewModel> viewModel;
};

} // namespace Velmora::Core::ViewModels
