#include "ViewModels/IndexViewModel.h"

#include <utility>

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
    isDisposed = true;
}

void IndexViewModel::SetField(Field field, std::int64_t value)
{
    ConvertErrors(
        [&]
        {
            if (ApplyRecordSetter(mainWindowViewModel, *this, Index::FieldOf(field).name,
                                  [&] { return index->Set(field, value); }) &&
                field == Field::SampleId)
            {
                RaisePropertyChanged(L"SampleName");
            }
        });
}

stdext::tstring IndexViewModel::GetSampleName() const
{
    const auto& sampleNames = mainWindowViewModel.GetSampleNames();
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
    if (first <= entry && entry < first + static_cast<int>(e.GetNewItems().size()))
    {
        RaisePropertyChanged(L"SampleName");
    }
}

} // namespace Velmora::Core::ViewModels
