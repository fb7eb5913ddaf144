#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/EditStepScope.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/RowNumbering.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

constexpr std::wstring_view ThisFile = L"MainWindowViewModel.Lists.cpp";

using Tarvenel::Collections::NotifyCollectionChangedAction;

// A compaction moves the start, the end, the addresses that move with the start and the buffer address.
bool IsMovedByCompaction(const DataModels::RecordField& field)
{
    using Sample = DataModels::SampleImage::Sample;
    return (field.type == DataModels::FieldType::Address && !field.IsUnknown()) ||
           &field == &Sample::FieldOf(Sample::Field::BufferAddress);
}

constexpr int LastPossibleSampleId = std::numeric_limits<int>::max();

} // namespace

void MainWindowViewModel::SetSelectedMultisample(std::shared_ptr<MultisampleViewModel> value)
{
    if (!SetProperty(selectedMultisample, std::move(value), L"SelectedMultisample"))
    {
        return;
    }
    RequerySelectedMultisampleCommands();
    SetSelectedIndex(selectedMultisample ? selectedMultisample->GetSelectedIndex() : nullptr);
}

void MainWindowViewModel::SetSelectedIndex(std::shared_ptr<IndexViewModel> value)
{
    SetProperty(selectedIndex, std::move(value), L"SelectedIndex");
}

void MainWindowViewModel::SetSelectedSample(std::shared_ptr<SampleViewModel> value)
{
    // Asked even for the row already selected, so the waveform always shows the row's current range.
    if (value)
    {
        mainDataModel->DecodeSampleData(value->GetNumber(), value->GetActualStartAddress(),
                                        value->GetActualEndAddress());
    }
    else
    {
        mainDataModel->DecodeSampleData(-1, 0, 0);
    }
    if (SetProperty(selectedSample, std::move(value), L"SelectedSample"))
    {
        RequerySelectedSampleCommands();
    }
}

void MainWindowViewModel::OptimizeSamples()
{
    const EditStepScope step(*this, L"Compact the sample data");
    mainDataModel->OptimizeSamples();
    SetIsModified(true);
    for (int number = 0; number < samples.GetCount(); ++number)
    {
        SampleViewModel& row = *samples[number];
        row.UpdateActualAddresses();
        if (samples[number] == selectedSample)
        {
            mainDataModel->DecodeSampleData(number, row.GetActualStartAddress(), row.GetActualEndAddress());
        }
        for (const DataModels::RecordField& field : DataModels::SampleImage::Sample::Fields)
        {
            if (IsMovedByCompaction(field))
            {
                row.RaisePropertyChanged(field.name);
            }
        }
    }
    RaisePropertyChanged(L"ActualSampleDataSize");
}

void MainWindowViewModel::RequerySelectedMultisampleCommands()
{
    insertMultisampleCommand.RaiseCanExecuteChanged();
    copyMultisampleCommand.RaiseCanExecuteChanged();
    upMultisampleCommand.RaiseCanExecuteChanged();
    downMultisampleCommand.RaiseCanExecuteChanged();
    removeMultisampleCommand.RaiseCanExecuteChanged();
}

void MainWindowViewModel::RequerySelectedSampleCommands()
{
    insertSampleCommand.RaiseCanExecuteChanged();
    copySampleCommand.RaiseCanExecuteChanged();
    upSampleCommand.RaiseCanExecuteChanged();
    downSampleCommand.RaiseCanExecuteChanged();
    removeSampleCommand.RaiseCanExecuteChanged();
    exportSampleCommand.RaiseCanExecuteChanged();
    showEmphasisFilterImpulseResponseCommand.RaiseCanExecuteChanged();
}

void MainWindowViewModel::MultisamplesOnCollectionChanged(const MultisampleCollection::EventArgs& e)
{
    switch (e.GetAction())
    {
    case NotifyCollectionChangedAction::Add:
        OnMultisamplesAdded(e);
        break;
    case NotifyCollectionChangedAction::Remove:
        OnMultisamplesRemoved(e);
        break;
    case NotifyCollectionChangedAction::Replace:
        OnMultisamplesReplaced(e);
        break;
    case NotifyCollectionChangedAction::Move:
        RenumberRows(multisamples, std::min(e.GetOldStartingIndex(), e.GetNewStartingIndex()),
                     std::max(e.GetOldStartingIndex(), e.GetNewStartingIndex()));
        break;
    case NotifyCollectionChangedAction::Reset:
        // Rows are removed one at a time so that each is detached and disposed; a reset would skip that.
        _ThrowException(ThisFile, __LINE__);
    }
    upMultisampleCommand.RaiseCanExecuteChanged();
    downMultisampleCommand.RaiseCanExecuteChanged();
}

void MainWindowViewModel::OnMultisamplesAdded(const MultisampleCollection::EventArgs& e)
{
    metaImageHeader->RaisePropertyChanged(L"MultisampleCount");
    const int added = static_cast<int>(e.GetNewItems().size());
    NumberAddedRows(multisamples, e.GetNewStartingIndex(), added);
    for (const auto& row : e.GetNewItems())
    {
        ListenToMultisample(*row);
    }
    RenumberRows(multisamples, e.GetNewStartingIndex() + added, multisamples.GetCount() - 1);
}

void MainWindowViewModel::OnMultisamplesRemoved(const MultisampleCollection::EventArgs& e)
{
    metaImageHeader->RaisePropertyChanged(L"MultisampleCount");
    auto firstMovedIndex = multisamples.GetCount() + static_cast<int>(e.GetOldItems().size());
    UnnumberRows(e.GetOldItems());
    for (const auto& row : e.GetOldItems())
    {
        firstMovedIndex = std::min(firstMovedIndex, row->GetStartIndex());
        DetachRow(*row);
    }
    RenumberRows(multisamples, e.GetOldStartingIndex(), multisamples.GetCount() - 1);
    for (const auto& row : multisamples)
    {
        if (row->GetStartIndex() >= firstMovedIndex)
        {
            row->RaisePropertyChanged(L"StartIndex");
        }
    }
}

void MainWindowViewModel::OnMultisamplesReplaced(const MultisampleCollection::EventArgs& e)
{
    UnnumberRows(e.GetOldItems());
    NumberAddedRows(multisamples, e.GetNewStartingIndex(), static_cast<int>(e.GetNewItems().size()));
    for (const auto& row : e.GetOldItems())
    {
        DetachRow(*row);
    }
    for (const auto& row : e.GetNewItems())
    {
        ListenToMultisample(*row);
    }
}

void MainWindowViewModel::SamplesOnCollectionChanged(const SampleCollection::EventArgs& e)
{
    switch (e.GetAction())
    {
    case NotifyCollectionChangedAction::Add:
        OnSamplesAdded(e);
        break;
    case NotifyCollectionChangedAction::Remove:
        OnSamplesRemoved(e);
        break;
    case NotifyCollectionChangedAction::Replace:
        OnSamplesReplaced(e);
        break;
    case NotifyCollectionChangedAction::Move:
        OnSamplesMoved(e);
        break;
    case NotifyCollectionChangedAction::Reset:
        _ThrowException(ThisFile, __LINE__);
    }
    upSampleCommand.RaiseCanExecuteChanged();
    downSampleCommand.RaiseCanExecuteChanged();
}

void MainWindowViewModel::OnSamplesAdded(const SampleCollection::EventArgs& e)
{
    metaImageHeader->RaisePropertyChanged(L"SampleCount");
    const int start = e.GetNewStartingIndex();
    const int added = static_cast<int>(e.GetNewItems().size());
    NumberAddedRows(samples, start, added);
    std::vector<stdext::tstring> names;
    names.reserve(e.GetNewItems().size());
    for (const auto& row : e.GetNewItems())
    {
        ListenToSample(*row);
        names.push_back(row->GetName());
    }
    sampleNames.InsertRange(start + 1, std::move(names));
    RenumberRows(samples, start + added, samples.GetCount() - 1);
    AnnounceIndexSampleIds(start + 1, LastPossibleSampleId);
}

void MainWindowViewModel::OnSamplesRemoved(const SampleCollection::EventArgs& e)
{
    metaImageHeader->RaisePropertyChanged(L"SampleCount");
    const int start = e.GetOldStartingIndex();
    UnnumberRows(e.GetOldItems());
    for (const auto& row : e.GetOldItems())
    {
        DetachRow(*row);
    }
    sampleNames.RemoveRange(start + 1, static_cast<int>(e.GetOldItems().size()));
    RenumberRows(samples, start, samples.GetCount() - 1);
    AnnounceIndexSampleIds(start, LastPossibleSampleId);
}

void MainWindowViewModel::OnSamplesReplaced(const SampleCollection::EventArgs& e)
{
    UnnumberRows(e.GetOldItems());
    NumberAddedRows(samples, e.GetNewStartingIndex(), static_cast<int>(e.GetNewItems().size()));
    for (const auto& row : e.GetOldItems())
    {
        DetachRow(*row);
    }
    const int start = e.GetNewStartingIndex();
    for (int i = 0; i < static_cast<int>(e.GetNewItems().size()); ++i)
    {
        SampleViewModel& row = *e.GetNewItems()[i];
        ListenToSample(row);
        sampleNames.SetItem(start + i + 1, row.GetName());
    }
}

void MainWindowViewModel::OnSamplesMoved(const SampleCollection::EventArgs& e)
{
    const int from = e.GetOldStartingIndex();
    const int to = e.GetNewStartingIndex();
    sampleNames.Move(from + 1, to + 1);
    RenumberRows(samples, std::min(from, to), std::max(from, to));
    AnnounceIndexSampleIds(std::min(from, to), std::max(from, to));
}

void MainWindowViewModel::ListenToMultisample(MultisampleViewModel& row)
{
    rowTokens[&row] = row.PropertyChanged().Subscribe(
        [this, &row](Tarvenel::ComponentModel::BindableBase&, const PropertyChangedEventArgs& e)
        { MultisampleOnPropertyChanged(row, e); });
}

void MainWindowViewModel::ListenToSample(SampleViewModel& row)
{
    rowTokens[&row] = row.PropertyChanged().Subscribe(
        [this, &row](Tarvenel::ComponentModel::BindableBase&, const PropertyChangedEventArgs& e)
        { SampleOnPropertyChanged(row, e); });
}

void MainWindowViewModel::StopListening(Tarvenel::ComponentModel::BindableBase& row)
{
    const auto found = rowTokens.find(&row);
    if (found != rowTokens.end())
    {
        row.PropertyChanged().Unsubscribe(found->second);
        rowTokens.erase(found);
    }
}

void MainWindowViewModel::MultisampleOnPropertyChanged(MultisampleViewModel& row,
                                                       const PropertyChangedEventArgs& e)
{
    if (e.GetPropertyName() == L"SelectedIndex" && &row == selectedMultisample.get())
    {
        SetSelectedIndex(row.GetSelectedIndex());
    }
}

void MainWindowViewModel::SampleOnPropertyChanged(SampleViewModel& row, const PropertyChangedEventArgs& e)
{
    if (e.GetPropertyName() == L"Name")
    {
        const int number = row.GetNumber();
        sampleNames.SetItem(number + 1, row.GetName());
        AnnounceIndexSampleIds(number, number);
    }
}

void MainWindowViewModel::AnnounceIndexSampleIds(int first, int last)
{
    for (const auto& multisample : multisamples)
    {
        for (const auto& index : multisample->GetIndices())
        {
            const int sampleId = index->GetSampleId();
            if (sampleId >= first && sampleId <= last)
            {
                index->RaisePropertyChanged(L"SampleId");
            }
        }
    }
}

} // namespace Velmora::Core::ViewModels
