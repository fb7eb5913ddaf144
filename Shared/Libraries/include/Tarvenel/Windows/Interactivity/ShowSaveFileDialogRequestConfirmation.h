#pragma once

#include <string>
#include <utility>

#include "Tarvenel/Windows/Interactivity/FileDialogRequestConfirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// A dialog that picks the file to save to. FileName is the name proposed on the way in and the full path
// chosen on the way out; the view sets Confirmed.
class ShowSaveFileDialogRequestConfirmation : public FileDialogRequestConfirmation
{
public:
    const std::wstring& GetFileName() const { return fileName; }
    void SetFileName(std::wstring value) { fileName = std::move(value); }

private:
    std::wstring fileName;
};

} // namespace Tarvenel::Windows::Interactivity
