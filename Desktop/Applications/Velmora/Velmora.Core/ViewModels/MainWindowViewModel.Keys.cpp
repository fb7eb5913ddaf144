/*
 * Plays keys on the selected multisample and turns playing into edits. A played key can also
 * become the top or original key of the selected index, and TapAddress writes the address now
 * being played into one of the sample's address fields. Without a selected multisample PlayKey
 * does nothing and returns 0.
 */
#include "ViewModels/MainWindowViewModel.h"

#include <optional>

#include "DataModels/MainDataModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using AddressField = SampleViewModel::AddressField;

// The address targets come first among the tapping targets, in the address fields' order.
static_assert(static_cast<std::size_t>(MainWindowViewModel::TappingTarget::Offset8Address) + 1 ==
              SampleViewModel::AddressFieldCount);
// TapAddress casts a target to an AddressField by its number, so with the two enums out of step a
// tap would write another field.
static_assert(static_cast<int>(MainWindowViewModel::TappingTarget::LoopAddress) ==
              static_cast<int>(AddressField::Loop));

} // namespace

int MainWindowViewModel::PlayKey(int key, int velocity)
{
    if (!selectedMultisample)
    {
        return 0;
    }
    // With both tapping modes on, one press of key 60 sets both keys to 60, and only then is the
    // key played.
    if (selectedIndex)
    {
        if (IsTopKeyTappingEnabled())
        {
            selectedIndex->SetTopKey(key);
        }
        if (IsOriginalKeyTappingEnabled())
        {
            selectedIndex->SetOriginalKey(key);
        }
    }
    return ConvertErrors([&]
                         { return mainDataModel->PlayKey(selectedMultisample->GetNumber(), key, velocity); });
}

void MainWindowViewModel::ReleaseKey(int key)
{
    mainDataModel->ReleaseKey(key);
}

bool MainWindowViewModel::TapAddress(TappingTarget target)
{
    // The range is checked before the cast below, as the targets behind the address fields have no
    // AddressField.
    if (static_cast<std::size_t>(target) >= SampleViewModel::AddressFieldCount || !IsTappingEnabled(target))
    {
        return false;
    }
    const std::optional<DataModels::MainDataModel::PlayingAddress> playing =
        mainDataModel->GetPlayingAddress();
    if (!playing || playing->sampleId >= samples.GetCount())
    {
        return false;
    }
    // The row's setter is one edit step and keeps the record's rules; a linked pair's other side follows.
    EditSample(*samples[playing->sampleId], SampleViewModel::RecordFieldOf(static_cast<AddressField>(target)),
               playing->address);
    return true;
}

} // namespace Velmora::Core::ViewModels
