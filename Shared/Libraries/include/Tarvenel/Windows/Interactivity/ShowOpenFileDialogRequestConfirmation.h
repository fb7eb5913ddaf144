#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tarvenel/Windows/Interactivity/FileDialogRequestConfirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// A dialog that picks files to open. Multiselect, when it has no value, leaves the choice to the view's
// default (a single file). The view fills FileNames, in the order chosen, and sets Confirmed.
class ShowOpenFileDialogRequestConfirmation : public FileDialogRequestConfirmation
{
public:
    std::optional<bool> GetMultiselect() const { return multiselect; }
    void SetMultiselect(std::optional<bool> value) { multiselect = value; }

    const std::vector<std::wstring>& GetFileNames() const { return fileNames; }
    void SetFileNames(std::vector<std::wstring> value) { fileNames = std::move(value); }

private:
    std::optional<bool> multiselect;
    std::vector<std::wstring> fileNames;
};

} // namespace Tarvenel::Windows::Interactivity
