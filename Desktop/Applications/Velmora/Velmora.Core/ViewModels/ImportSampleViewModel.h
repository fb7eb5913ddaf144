#pragma once

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/EventToken.h"

namespace Velmora::Core::ViewModels
{

class ImportMultisampleViewModel;

// One sample of the image being imported from, with the check box that chooses it. A selected multisample
// whose index plays the sample makes it dependent: it is selected along and cannot be deselected until no
// selected multisample needs it, and then it stays selected until the user clears it.
//
// Thread: the user-interface thread only. Lifecycle: owned by the import window view model, which also
// removes the subscriptions made by DependOn before any of the rows goes.
class ImportSampleViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    explicit ImportSampleViewModel(stdext::tstring name);

    // The row holds nothing that needs releasing.
    void Dispose() {}

    const stdext::tstring& GetName() const { return name; }
    bool IsSelected() const { return isSelected; }
    // Ignored while the row is dependent.
    void SetIsSelected(bool value);
    // True while no selected multisample uses the sample.
    bool IsIndependent() const { return dependenceCount == 0; }

    // Makes this row follow the multisample row's IsSelected, once per index that plays this sample; the
    // caller removes the subscription from the multisample row's PropertyChanged with the token returned.
    Tarvenel::ComponentModel::EventToken DependOn(ImportMultisampleViewModel& multisample);

private:
    void MultisampleOnIsSelectedChanged(bool isMultisampleSelected);

    stdext::tstring name;
    bool isSelected = false;
    // The (selected multisample, index) pairs that currently use the sample.
    int dependenceCount = 0;
};

} // namespace Velmora::Core::ViewModels
