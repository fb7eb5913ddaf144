#pragma once

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Velmora::Core::ViewModels
{

// One multisample of the image being imported from, with the check box that chooses it. Selecting it makes
// the import window select the samples its indices play (ImportSampleViewModel listens to IsSelected).
//
// Thread: the user-interface thread only. Lifecycle: owned by the import window view model.
class ImportMultisampleViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    explicit ImportMultisampleViewModel(stdext::tstring name);

    // The row holds nothing that needs releasing.
    void Dispose() {}

    const stdext::tstring& GetName() const { return name; }
    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value);

private:
    stdext::tstring name;
    bool isSelected = false;
};

} // namespace Velmora::Core::ViewModels
