/*
 * Keeps the rows, their numbers, the selection and the list of sample names in step with one
 * another. A change of either list first goes through OnRowListChanged, which numbers the rows and
 * attaches or detaches their listeners; the list's own handler then announces the values that
 * shifted with it. In sampleNames one entry stands ahead of the samples, so sample n is found at n
 * + 1. OptimizeSamples is the other source of change: it moves data under rows that stay where
 * they are.
 */
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/EditStepScope.h"

#include <algorithm>
#include <cstring>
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

using Tarvenel::Collections::NotifyCollectionChangedAction;

// A compaction (or a copy of a sample's data of its own) moves the start, the end, the addresses that move with
// the start and the buffer address.
bool IsMovedByCompaction(const DataModels::RecordField& field)
{
    using Sample = DataModels::SampleImage::Sample;
    // The buffer address is recognized by the identity of its field object, so the field has to be
    // passed on by reference from the record's table; a copy would not match.
    return (field.type == DataModels::FieldType::Address && !field.IsUnknown()) ||
           &field == &Sample::FieldOf(Sample::Field::BufferAddress);
}

// The open upper end for AnnounceIndexSampleIds, used when all ids from some number on may have
// shifted.
constexpr int LastPossibleSampleId = std::numeric_limits<int>::max();

} // namespace

void MainWindowViewModel::SetSelectedMultisample(std::shared_ptr<MultisampleViewModel> value)
{
    // For the row already selected nothing more happens, and the selected index stays as it is.
    if (!SetProperty(selectedMultisample, std::move(value), L"SelectedMultisample"))
    {
        return;
    }
    RequerySelectedMultisampleCommands();
    // Each multisample row remembers its own selected index, so coming back to a row brings its
    // index back; without a row there is no index either.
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
    // The value is moved from here, so the decoding above must read it first. If that decoding
    // throws, the former selection is still in place.
    if (SetProperty(selectedSample, std::move(value), L"SelectedSample"))
    {
        RequerySelectedSampleCommands();
    }
}

void MainWindowViewModel::OptimizeSamples()
{
    const EditStepScope step(*this, L"Compact the sample data");
    // Only the rows whose records the compaction moved, or whose actual extent an edit changed since the last
    // compaction, are refreshed: a save of records alone compacts a full pair whose thousands of rows all stay.
    // The selected row decodes again either way, as the data may have moved under it.
    const auto& records = mainDataModel->GetSamples();
    // The records are copied by value, because pointers to records that are changed in place would
    // later compare each record with itself.
    std::vector<DataModels::SampleImage::Sample> before;
    before.reserve(records.size());
    for (const auto& record : records)
    {
        before.push_back(*record);
    }
    mainDataModel->OptimizeSamples();
    SetIsModified(true);
    for (int number = 0; number < samples.GetCount(); ++number)
    {
        const auto index = static_cast<std::size_t>(number);
        const SampleViewModel& row = *samples[number];
        // The size check comes first and keeps the comparison inside the copies: with 3 copies,
        // row 3 counts as moved without before[3] being read. The comparison is by bytes, so a
        // change in any field of the record is noticed.
        const bool isMoved = index >= before.size() ||
                             std::memcmp(&before[index], records[index].get(), sizeof before[index]) != 0;
        // The row holds the extent of its last update. If it still has start 100 and the record
        // says 120, the row is refreshed even when the compaction left the record's bytes alone.
        const bool isExtentChanged = row.GetActualStartAddress() != records[index]->GetStartAddress() ||
                                     row.GetActualEndAddress() != records[index]->GetEndAddress();
        if (isMoved || isExtentChanged || samples[number] == selectedSample)
        {
            RefreshMovedSampleRow(number);
        }
    }
    RaisePropertyChanged(L"ActualSampleDataSize");
}

void MainWindowViewModel::RefreshMovedSampleRow(int number)
{
    SampleViewModel& row = *samples[number];
    // The actual addresses are brought up to date first, as the decoding below reads its range
    // from them.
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

// Both lists share this handling, and the overloads for the row type do what differs between them.
// The count is announced just for Add and Remove, since a replacement or a move leaves it as it
// was. Event positions refer to the list after the change.
template <class Row>
void MainWindowViewModel::OnRowListChanged(RowCollection<Row>& rows,
                                           const typename RowCollection<Row>::EventArgs& e,
                                           std::wstring_view countName)
{
    const int added = static_cast<int>(e.GetNewItems().size());
    switch (e.GetAction())
    {
    case NotifyCollectionChangedAction::Add:
        metaImageHeader->RaisePropertyChanged(countName);
        // The new rows get their numbers before they are listened to, because the handler of a
        // sample's name change uses the row's number to find its entry.
        NumberAddedRows(rows, e.GetNewStartingIndex(), added);
        for (const auto& row : e.GetNewItems())
        {
            ListenToRow(*row);
        }
        OnRowsJoined(e);
        // Two rows added at 3 to a list of 5 take numbers 3 and 4, and the rows now at 5 and 6 are
        // renumbered. For rows added at the end the range is empty.
        RenumberRows(rows, e.GetNewStartingIndex() + added, rows.GetCount() - 1);
        break;
    case NotifyCollectionChangedAction::Remove:
        metaImageHeader->RaisePropertyChanged(countName);
        UnnumberRows(e.GetOldItems());
        for (const auto& row : e.GetOldItems())
        {
            DetachRow(*row);
        }
        OnRowsLeft(e);
        // The rows behind have closed up: with two rows removed at 3 from a list of 7, those now
        // at 3 and 4 get new numbers.
        RenumberRows(rows, e.GetOldStartingIndex(), rows.GetCount() - 1);
        break;
    case NotifyCollectionChangedAction::Replace:
        // The old rows give up their numbers before the new ones take the same places. The rows
        // behind keep theirs, so no renumbering follows.
        UnnumberRows(e.GetOldItems());
        NumberAddedRows(rows, e.GetNewStartingIndex(), added);
        for (const auto& row : e.GetOldItems())
        {
            DetachRow(*row);
        }
        for (const auto& row : e.GetNewItems())
        {
            ListenToRow(*row);
        }
        OnRowsJoined(e);
        break;
    case NotifyCollectionChangedAction::Move:
        OnRowMoved(rows, e.GetOldStartingIndex(), e.GetNewStartingIndex());
        // Only the rows between the two places shift, whichever way the move goes: from 5 to 2 or
        // from 2 to 5, these are rows 2 to 5.
        RenumberRows(rows, std::min(e.GetOldStartingIndex(), e.GetNewStartingIndex()),
                     std::max(e.GetOldStartingIndex(), e.GetNewStartingIndex()));
        break;
    case NotifyCollectionChangedAction::Reset:
        // Rows are removed one at a time so that each is detached and disposed; a reset would skip that.
        _ThrowException();
    }
}

void MainWindowViewModel::MultisamplesOnCollectionChanged(const MultisampleCollection::EventArgs& e)
{
    OnRowListChanged(multisamples, e, L"MultisampleCount");
    if (e.GetAction() == NotifyCollectionChangedAction::Remove)
    {
        AnnounceMovedStartIndices(e);
    }
    // Whether a row can go up or down depends on its place and on the row count, so both are asked
    // again even when the selection is the same.
    upMultisampleCommand.RaiseCanExecuteChanged();
    downMultisampleCommand.RaiseCanExecuteChanged();
}

// Finds the lowest start index among the removed rows and announces the remaining rows from there
// on. The comparison includes equality, since a row that has closed up can begin exactly where a
// removed one did.
void MainWindowViewModel::AnnounceMovedStartIndices(const MultisampleCollection::EventArgs& e)
{
    auto firstMovedIndex = multisamples.GetCount() + static_cast<int>(e.GetOldItems().size());
    for (const auto& row : e.GetOldItems())
    {
        firstMovedIndex = std::min(firstMovedIndex, row->GetStartIndex());
    }
    for (const auto& row : multisamples)
    {
        if (row->GetStartIndex() >= firstMovedIndex)
        {
            row->RaisePropertyChanged(L"StartIndex");
        }
    }
}

void MainWindowViewModel::SamplesOnCollectionChanged(const SampleCollection::EventArgs& e)
{
    // This comes first so that sampleNames already has its new order when the indices announce
    // their sample ids below.
    OnRowListChanged(samples, e, L"SampleCount");
    switch (e.GetAction())
    {
    case NotifyCollectionChangedAction::Add:
        // An insertion at 3 turns the former id 3 into 4, so the shifted ids begin one past the
        // insertion.
        AnnounceIndexSampleIds(e.GetNewStartingIndex() + 1, LastPossibleSampleId);
        break;
    case NotifyCollectionChangedAction::Remove:
        // After a removal at 3 the former id 4 is 3, so here the shifted ids begin at the place of
        // the removal itself.
        AnnounceIndexSampleIds(e.GetOldStartingIndex(), LastPossibleSampleId);
        break;
    case NotifyCollectionChangedAction::Move:
        AnnounceIndexSampleIds(std::min(e.GetOldStartingIndex(), e.GetNewStartingIndex()),
                               std::max(e.GetOldStartingIndex(), e.GetNewStartingIndex()));
        break;
    default:
        break;
    }
    upSampleCommand.RaiseCanExecuteChanged();
    downSampleCommand.RaiseCanExecuteChanged();
}

// The names follow the rows in one change each, so that a list showing them sees one insertion or removal.
void MainWindowViewModel::OnRowsJoined(const SampleCollection::EventArgs& e)
{
    const int start = e.GetNewStartingIndex();
    if (e.GetAction() == NotifyCollectionChangedAction::Replace)
    {
        for (int i = 0; i < static_cast<int>(e.GetNewItems().size()); ++i)
        {
            // The names are overwritten in place: a replaced sample 4 changes entry 5, and no
            // other entry moves.
            sampleNames.SetItem(start + i + 1, e.GetNewItems()[i]->GetName());
        }
        return;
    }
    std::vector<stdext::tstring> names;
    names.reserve(e.GetNewItems().size());
    for (const auto& row : e.GetNewItems())
    {
        names.push_back(row->GetName());
    }
    sampleNames.InsertRange(start + 1, std::move(names));
}

void MainWindowViewModel::OnRowsLeft(const SampleCollection::EventArgs& e)
{
    sampleNames.RemoveRange(e.GetOldStartingIndex() + 1, static_cast<int>(e.GetOldItems().size()));
}

void MainWindowViewModel::OnRowMoved(const SampleCollection&, int from, int to)
{
    sampleNames.Move(from + 1, to + 1);
}

void MainWindowViewModel::ListenToRow(MultisampleViewModel& row)
{
    // The listener holds a plain reference to the row and the token is filed under the row's
    // address, so StopListening has to run while the row still exists.
    rowTokens[&row] = row.PropertyChanged().Subscribe(
        [this, &row](Tarvenel::ComponentModel::BindableBase&, const PropertyChangedEventArgs& e)
        { MultisampleOnPropertyChanged(row, e); });
}

void MainWindowViewModel::ListenToRow(SampleViewModel& row)
{
    rowTokens[&row] = row.PropertyChanged().Subscribe(
        [this, &row](Tarvenel::ComponentModel::BindableBase&, const PropertyChangedEventArgs& e)
        { SampleOnPropertyChanged(row, e); });
}

void MainWindowViewModel::StopListening(Tarvenel::ComponentModel::BindableBase& row)
{
    const auto found = rowTokens.find(&row);
    // A row that is not listened to is passed over, so a repeated call does no harm.
    if (found != rowTokens.end())
    {
        row.PropertyChanged().Unsubscribe(found->second);
        rowTokens.erase(found);
    }
}

void MainWindowViewModel::MultisampleOnPropertyChanged(MultisampleViewModel& row,
                                                       const PropertyChangedEventArgs& e)
{
    // Rows that are not selected change their index too; theirs is taken up once
    // SetSelectedMultisample selects them.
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
        // The id itself is unchanged, but an index shows its sample by name, so the indices that
        // use this sample have to be read again.
        AnnounceIndexSampleIds(number, number);
    }
}

// Goes through the indices of all multisamples, as any of them may use the sample. Both ends of
// the range are included, so first and last being equal picks out a single sample.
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
