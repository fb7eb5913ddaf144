#pragma once

#include <string>
#include <utility>

#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Tarvenel::Windows::Interactivity
{

// What the open-file and save-file dialogs share. DefaultExt is the extension, without its dot, added to a
// name typed without one. Filter lists description|patterns pairs separated by "|", the patterns of one pair
// separated by ";" ("WAVE files (*.wav)|*.wav|All files (*.*)|*.*").
class FileDialogRequestConfirmation : public Confirmation
{
public:
    const std::wstring& GetDefaultExt() const { return defaultExt; }
    void SetDefaultExt(std::wstring value) { defaultExt = std::move(value); }

    const std::wstring& GetFilter() const { return filter; }
    void SetFilter(std::wstring value) { filter = std::move(value); }

private:
    std::wstring defaultExt;
    std::wstring filter;
};

} // namespace Tarvenel::Windows::Interactivity
