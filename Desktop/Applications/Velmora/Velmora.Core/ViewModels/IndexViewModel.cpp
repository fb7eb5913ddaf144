/*
 * Passes reads straight to one index record and sends writes through ApplyRecordSetter, which is
 * given the field's name along with the change. The sample's name is not stored here but looked up
 * in the main window's list, where SampleId s stands at entry s + 1. Neighbouring zones are
 * reached through the multisample row by this row's number, so that number must be kept current.
 */
#include "ViewModels/IndexViewModel.h"

#include <string>
#include <utility>

#include "Tools/NoteName.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/RecordSetter.h"

namespace Velmora::Core::ViewModels
{

IndexViewModel::IndexViewModel(std::shared_ptr<Index> index, MainWindowViewModel& mainWindowViewModel,
                               MultisampleViewModel& multisampleViewModel)
    : index(std::move(index)), mainWindowViewModel(mainWindowViewModel),
      multisampleViewModel(multisampleViewModel)
{
}

IndexViewModel::~IndexViewModel()
{
    Dispose();
}

void IndexViewModel::Dispose()
{
    // Only the handler of name changes looks at this flag; the getters go on reading the record.
    isDisposed = true;
}

void IndexViewModel::SetField(Field field, std::int64_t value)
{
    ConvertErrors(
        [&]
        {
            // SampleName is derived from SampleId, so it is announced as well, but only when the
            // setter reports success.
            if (ApplyRecordSetter(mainWindowViewModel, *this, Index::FieldOf(field).name,
                                  [&] { return index->Set(field, value); }) &&
                field == Field::SampleId)
            {
                RaisePropertyChanged(L"SampleName");
            }
        });
}

stdext::tstring IndexViewModel::DescribeTopKeyOrder(int key) const
{
    const auto& zones = multisampleViewModel.GetIndices();
    const auto zoneKey = [&](int zone)
    {
        return L"zone " + std::to_wstring(zone) + L"'s TopKey " +
               Tools::NoteName::FormatWithNumber(zones[zone]->GetTopKey());
    };
    // An equal key counts as a break too: between neighbours at 60 and 72, only 61 to 71 pass.
    // Only the direct neighbours are compared.
    if (number > 0 && key <= zones[number - 1]->GetTopKey())
    {
        return L"it does not lie above " + zoneKey(number - 1) +
               L", and a pair whose top keys do not rise "
               L"from zone to zone is not saved";
    }
    // The test for number >= 0 matters for a row in no list: -1 + 1 would otherwise compare it
    // with zone 0.
    if (number >= 0 && number + 1 < zones.GetCount() && key >= zones[number + 1]->GetTopKey())
    {
        return L"it does not lie below " + zoneKey(number + 1) +
               L", and a pair whose top keys do not rise "
               L"from zone to zone is not saved";
    }
    return {};
}

stdext::tstring IndexViewModel::GetSampleName() const
{
    const auto& sampleNames = mainWindowViewModel.GetSampleNames();
    // SampleId -1 gives entry 0, and sample 4 gives entry 5.
    const int entry = index->GetSampleId() + 1;
    // The record accepts any SampleId up to 32767, whether or not a sample has that number.
    if (entry < 0 || entry >= sampleNames.GetCount())
    {
        return {};
    }
    return sampleNames[entry];
}

void IndexViewModel::SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e)
{
    if (isDisposed || e.GetAction() != Tarvenel::Collections::NotifyCollectionChangedAction::Replace)
    {
        // Inserted, removed and moved names move with their samples; the main window announces SampleId.
        return;
    }
    const int entry = index->GetSampleId() + 1;
    const int first = e.GetNewStartingIndex();
    // The replaced entries run from first up to but not including the end: two names replaced from
    // entry 3 concern SampleIds 2 and 3.
    if (first <= entry && entry < first + static_cast<int>(e.GetNewItems().size()))
    {
        RaisePropertyChanged(L"SampleName");
    }
}

} // namespace Velmora::Core::ViewModels
