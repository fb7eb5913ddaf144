#pragma once

#include <string>
#include <utility>

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

// A dialog that picks a folder. Title is the caption; SelectedPath is the initial folder on the way in and
// the chosen folder on the way out. The view sets Confirmed.
class ShowFolderBrowserDialogRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    const stdext::tstring& GetSelectedPath() const { return selectedPath; }
    void SetSelectedPath(stdext::tstring value) { selectedPath = std::move(value); }

private:
    stdext::tstring selectedPath;
};

} // namespace Velmora::Core::ViewModels
