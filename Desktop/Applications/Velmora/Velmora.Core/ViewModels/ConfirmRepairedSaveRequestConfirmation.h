#pragma once

#include <utility>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

// Whether to save over a pair that was read with repairs, which the save would make permanent. Folder is
// where the pair is; Repairs has one sentence per repair. The view sets Confirmed only on the user's
// explicit word.
class ConfirmRepairedSaveRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    const stdext::tstring& GetFolder() const { return folder; }
    void SetFolder(stdext::tstring value) { folder = std::move(value); }
    const std::vector<stdext::tstring>& GetRepairs() const { return repairs; }
    void SetRepairs(std::vector<stdext::tstring> value) { repairs = std::move(value); }

private:
    stdext::tstring folder;
    std::vector<stdext::tstring> repairs;
};

} // namespace Velmora::Core::ViewModels
