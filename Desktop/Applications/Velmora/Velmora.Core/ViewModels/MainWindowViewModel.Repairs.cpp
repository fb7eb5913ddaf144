/*
 * Holds the repairs made to a loaded pair, announces them to the view and asks for confirmation
 * before a save over that pair.
 */
#include "ViewModels/MainWindowViewModel.h"

#include <utility>

namespace Velmora::Core::ViewModels
{

void MainWindowViewModel::SetLoadRepairs(Tools::PairRepairs value)
{
    // Going from empty to empty stays silent; every other assignment raises the change without
    // comparing the contents.
    if (value.IsEmpty() && loadRepairs.IsEmpty())
    {
        return;
    }
    loadRepairs = std::move(value);
    RaisePropertyChanged(L"LoadRepairs");
}

bool MainWindowViewModel::ConfirmRepairedSave()
{
    ConfirmRepairedSaveRequestConfirmation context;
    context.SetTitle(L"Save over a repaired pair?");
    context.SetFolder(loadRepairs.GetFolder());
    context.SetRepairs(loadRepairs.GetRepairs());
    confirmRepairedSaveRequest.Raise(context);
    return context.GetConfirmed();
}

} // namespace Velmora::Core::ViewModels
