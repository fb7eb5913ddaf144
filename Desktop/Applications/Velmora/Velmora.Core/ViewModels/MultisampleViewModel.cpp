/*
 * Keeps the zone rows of one multisample in step with the image's index list while zones are
 * added, copied, moved or removed. An editing command changes the main data model first and the
 * row collection second, because a new row is built over the record the image then holds. The
 * collection's change event does the rest: it numbers the rows, disposes removed ones and
 * announces the counts and starts that moved. Changes of the sample names arrive through one
 * subscription and are handed down to the rows.
 */
#include "ViewModels/MultisampleViewModel.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "Tools/NoteName.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/RecordSetter.h"
#include "ViewModels/RowNumbering.h"
#include "ViewModels/RowRemoval.h"
#include "ViewModels/StepDescription.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{
constexpr std::wstring_view IndicesValidMessage = L"These indices have valid top key values.";
constexpr std::wstring_view IndicesValidTitle = L"OK";
// These two finish the sentence that RequireKeyForNewIndex throws, after "lower its top key or".
constexpr std::wstring_view AppendIndexWay = L"use Insert";
constexpr std::wstring_view InsertIndexWay = L"insert the zone above it";
} // namespace

using Tarvenel::Collections::NotifyCollectionChangedAction;

// The lambdas hold a plain reference to the row, which is sound because the row owns this object.
// Copy shares the can-execute test of Insert, since both need only a selection; Append and Check
// have no test.
struct MultisampleViewModel::Commands
{
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;

    explicit Commands(MultisampleViewModel& row)
        : appendIndex([&row] { row.AppendIndexCommandOnExecute(); }),
          insertIndex([&row] { row.InsertIndexCommandOnExecute(); },
                      [&row] { return row.InsertIndexCommandOnCanExecute(); }),
          copyIndex([&row] { row.CopyIndexCommandOnExecute(); },
                    [&row] { return row.InsertIndexCommandOnCanExecute(); }),
          upIndex([&row] { row.UpIndexCommandOnExecute(); },
                  [&row] { return row.UpIndexCommandOnCanExecute(); }),
          downIndex([&row] { row.DownIndexCommandOnExecute(); },
                    [&row] { return row.DownIndexCommandOnCanExecute(); }),
          removeIndex([&row] { row.RemoveIndexCommandOnExecute(); },
                      [&row] { return row.RemoveIndexCommandOnCanExecute(); }),
          checkIndices([&row] { row.CheckIndicesCommandOnExecute(); })
    {
    }

    RelayCommand appendIndex;
    RelayCommand insertIndex;
    RelayCommand copyIndex;
    RelayCommand upIndex;
    RelayCommand downIndex;
    RelayCommand removeIndex;
    RelayCommand checkIndices;
};

MultisampleViewModel::MultisampleViewModel(std::shared_ptr<Multisample> multisample,
                                           MainWindowViewModel& mainWindowViewModel)
    : multisample(std::move(multisample)), mainWindowViewModel(mainWindowViewModel)
{
    // Subscribed before the first rows go in, so that the InsertRange below already passes through
    // IndicesOnCollectionChanged and the rows get their numbers there.
    indicesChangedToken = indices.CollectionChanged().Subscribe(
        [this](IndexCollection&, const IndexCollection::EventArgs& e) { IndicesOnCollectionChanged(e); });
    sampleNamesChangedToken = mainWindowViewModel.GetSampleNames().CollectionChanged().Subscribe(
        [this](StringCollection&, const StringCollection::EventArgs& e)
        { SampleNamesOnCollectionChanged(e); });
    // With 10 indices in the image, a run that starts at 8 and counts 4 gets clamp(2, 0, 4) = 2
    // rows; one that starts at 12 gets clamp(-2, 0, 4) = 0.
    const auto imageIndexCount = static_cast<int>(mainWindowViewModel.GetMainDataModel().GetIndices().size());
    // A run that reaches past the index list shows only the indices that exist.
    const int rowCount = std::clamp(imageIndexCount - GetStartIndex(), 0, GetIndexCount());
    std::vector<std::shared_ptr<IndexViewModel>> rows;
    for (int position = 0; position < rowCount; ++position)
    {
        rows.push_back(CreateIndexRow(position));
    }
    indices.InsertRange(0, std::move(rows));
}

MultisampleViewModel::~MultisampleViewModel()
{
    // An exception that left a destructor would end the program, so it has to stop here.
    try
    {
        Dispose();
    }
    catch (...)
    {
        // A view's handler failed on an announcement of the removal; nothing is left to undo.
    }
}

void MultisampleViewModel::Dispose()
{
    // The token is emptied at the end, so it also tells whether the row is disposed.
    if (!indicesChangedToken)
    {
        return;
    }
    // The selection goes first, so that it does not hold a row that is being disposed. The rows go
    // while the collection is still subscribed, because OnIndicesRemoved is what disposes them.
    SetSelectedIndex(nullptr);
    RemoveEveryRow(indices);
    // The list of sample names belongs to the main window; a subscription left behind would go on
    // calling a lambda that holds this row's address.
    mainWindowViewModel.GetSampleNames().CollectionChanged().Unsubscribe(
        std::exchange(sampleNamesChangedToken, {}));
    // Emptied last: if a removal above throws, the token is still set, and the next call, at the
    // latest the destructor's, takes up the rest.
    indices.CollectionChanged().Unsubscribe(std::exchange(indicesChangedToken, {}));
}

stdext::tstring MultisampleViewModel::GetName() const
{
    return TrimName(multisample->GetName());
}

void MultisampleViewModel::SetName(const stdext::tstring& value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Name", [&] { return multisample->SetName(value); });
}

void MultisampleViewModel::SetField(Field field, std::int64_t value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, Multisample::FieldOf(field).name,
                      [&] { return multisample->Set(field, value); });
}

void MultisampleViewModel::SetSelectedIndex(std::shared_ptr<IndexViewModel> value)
{
    if (SetProperty(selectedIndex, std::move(value), L"SelectedIndex"))
    {
        // These five have a can-execute test that reads the selection. They are asked again only
        // when SetProperty reports a change.
        RequeryCommands(&Commands::insertIndex, &Commands::copyIndex, &Commands::upIndex,
                        &Commands::downIndex, &Commands::removeIndex);
    }
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetAppendIndexCommand()
{
    return GetCommands().appendIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetInsertIndexCommand()
{
    return GetCommands().insertIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetCopyIndexCommand()
{
    return GetCommands().copyIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetUpIndexCommand()
{
    return GetCommands().upIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetDownIndexCommand()
{
    return GetCommands().downIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetRemoveIndexCommand()
{
    return GetCommands().removeIndex;
}

MultisampleViewModel::ICommand& MultisampleViewModel::GetCheckIndicesCommand()
{
    return GetCommands().checkIndices;
}

// The object is not replaced once made, so the command references handed out stay valid as long as
// the row lives.
MultisampleViewModel::Commands& MultisampleViewModel::GetCommands()
{
    if (!commands)
    {
        commands = std::make_unique<Commands>(*this);
    }
    return *commands;
}

template <class... Members> void MultisampleViewModel::RequeryCommands(Members... members)
{
    // Goes straight to the pointer instead of through GetCommands, which would make the commands
    // of a row merely because its selection or list changed.
    if (commands)
    {
        (((*commands).*members).RaiseCanExecuteChanged(), ...);
    }
}

void MultisampleViewModel::AppendIndexCommandOnExecute()
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, L"Add zone to " + StepDescription::Of(*this));
            const int position = GetIndexCount();
            // Checked before anything is changed, so a refusal leaves image and rows as they were.
            RequireKeyForNewIndex(position, AppendIndexWay);
            // The image comes first, since CreateIndexRow looks the record up there. For a run
            // that starts at 10 and counts 3, the position is 3 and the new row stands over image
            // index 13.
            mainWindowViewModel.GetMainDataModel().InsertIndex(GetNumber(), position);
            indices.Add(CreateIndexRow(position));
            mainWindowViewModel.SetIsModified(true);
        });
}

void MultisampleViewModel::InsertIndexCommandOnExecute()
{
    ConvertErrors(
        [&]
        {
            // The step is described before the insertion, while the selected zone still has its
            // old number; afterwards zone 2 would be zone 3.
            const EditStepScope step(mainWindowViewModel, L"Insert zone before " + DescribeSelectedIndex());
            const int position = GetSelectedIndexNumber();
            RequireKeyForNewIndex(position, InsertIndexWay);
            mainWindowViewModel.GetMainDataModel().InsertIndex(GetNumber(), position);
            // The selection is left alone: it stays on the same zone, which now stands one place
            // lower.
            indices.Insert(position, CreateIndexRow(position));
            mainWindowViewModel.SetIsModified(true);
        });
}

bool MultisampleViewModel::InsertIndexCommandOnCanExecute() const
{
    return selectedIndex != nullptr;
}

// The copy keeps the zone's top key, so it plays no key until one of the two is changed; no key beyond G9
// is made.
void MultisampleViewModel::CopyIndexCommandOnExecute()
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, L"Copy " + DescribeSelectedIndex());
            const int position = GetSelectedIndexNumber();
            auto& dataModel = mainWindowViewModel.GetMainDataModel();
            // RequireKeyForNewIndex is not asked here, because the top key given to the new record
            // is overwritten by the copied one.
            dataModel.InsertIndex(GetNumber(), position + 1);
            const auto& imageIndices = dataModel.GetIndices();
            // With a start of 10 and position 2, record 12 is copied into record 13. The
            // assignment goes through the pointers, so the contents are copied and the two records
            // stay separate. It comes before the row is made, so that the row is announced with
            // the copied values.
            const auto source = static_cast<std::size_t>(GetStartIndex() + position);
            *imageIndices[source + 1] = *imageIndices[source];
            indices.Insert(position + 1, CreateIndexRow(position + 1));
            // Selected only after the insertion, when the change handler has numbered the row; the
            // tests of Up and Down read that number.
            SetSelectedIndex(indices[position + 1]);
            mainWindowViewModel.SetIsModified(true);
        });
}

void MultisampleViewModel::UpIndexCommandOnExecute()
{
    MoveSelectedIndex(-1);
}

bool MultisampleViewModel::UpIndexCommandOnCanExecute() const
{
    return selectedIndex != nullptr && GetSelectedIndexNumber() > 0;
}

void MultisampleViewModel::DownIndexCommandOnExecute()
{
    MoveSelectedIndex(1);
}

bool MultisampleViewModel::DownIndexCommandOnCanExecute() const
{
    // Measured against the rows present, not the record's IndexCount, which can be larger when the
    // run reaches past the image's index list.
    return selectedIndex != nullptr && GetSelectedIndexNumber() < indices.GetCount() - 1;
}

void MultisampleViewModel::RemoveIndexCommandOnExecute()
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, L"Remove " + DescribeSelectedIndex());
            // Read before the selection is cleared, after which GetSelectedIndexNumber would give
            // -1.
            const int position = GetSelectedIndexNumber();
            // Cleared ahead of the removal, so that the selection never refers to a disposed row.
            SetSelectedIndex(nullptr);
            mainWindowViewModel.GetMainDataModel().RemoveIndex(GetNumber(), position);
            indices.RemoveAt(position);
            if (indices.GetCount() > 0)
            {
                // Selects the zone that moved into the gap, or the new last one. Of five zones,
                // removing number 2 selects the new number 2; removing number 4 selects min(4, 3)
                // = 3.
                SetSelectedIndex(indices[std::min(position, indices.GetCount() - 1)]);
            }
            mainWindowViewModel.SetIsModified(true);
        });
}

bool MultisampleViewModel::RemoveIndexCommandOnCanExecute() const
{
    return selectedIndex != nullptr;
}

void MultisampleViewModel::CheckIndicesCommandOnExecute()
{
    ConvertErrors(
        [&]
        {
            // An exception from the check skips the message below, so the message appears only
            // when the check returns normally. Nothing is edited, hence no edit step and no
            // modified mark.
            PairErrorContext::CheckTopKeys(mainWindowViewModel.GetMainDataModel().GetSampleImage(),
                                           GetNumber());
            mainWindowViewModel.ShowMessageBox(stdext::tstring(IndicesValidMessage),
                                               stdext::tstring(IndicesValidTitle));
        });
}

// Expects a selected zone with a neighbour on the side of the move; the can-execute tests of Up
// and Down state exactly that. The distance is -1 or 1, and its sign also picks the word in the
// step's description.
void MultisampleViewModel::MoveSelectedIndex(int distance)
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel,
                                     L"Move " + DescribeSelectedIndex() + (distance < 0 ? L" up" : L" down"));
            const int position = GetSelectedIndexNumber();
            mainWindowViewModel.GetMainDataModel().MoveIndex(GetNumber(), position, position + distance);
            indices.Move(position, position + distance);
            mainWindowViewModel.SetIsModified(true);
        });
}

// A new zone takes the key above the highest top key before it; after a zone that reaches the highest key
// that would be a key the instrument does not have, which the image would store all the same.
void MultisampleViewModel::RequireKeyForNewIndex(int position, std::wstring_view way) const
{
    // Only zones before the position count. If zone 2 is the first to reach the highest key, a new
    // zone at position 2 is accepted and one at position 3 is refused; position 0 is accepted
    // without any test.
    for (int number = 0; number < position; ++number)
    {
        if (indices[number]->GetTopKey() >= Tools::NoteName::HighestKey)
        {
            throw Tarvenel::ComponentModel::PresentationException(
                L"Zone " + std::to_wstring(number) + L" of " + GetName() + L" already reaches " +
                Tools::NoteName::Format(Tools::NoteName::HighestKey) + L"; lower its top key or " +
                std::wstring(way));
        }
    }
}

int MultisampleViewModel::GetSelectedIndexNumber() const
{
    return selectedIndex ? selectedIndex->GetNumber() : -1;
}

stdext::tstring MultisampleViewModel::DescribeSelectedIndex() const
{
    // The commands describe their step before they use the selection, so a text is needed without
    // one too; it then names just the multisample.
    return selectedIndex ? StepDescription::Of(*selectedIndex) : L"zone of " + StepDescription::Of(*this);
}

std::shared_ptr<IndexViewModel> MultisampleViewModel::CreateIndexRow(int position)
{
    const auto& imageIndices = mainWindowViewModel.GetMainDataModel().GetIndices();
    const int indexId = GetStartIndex() + position;
    // Tested before the lookup, because operator[] does not check its index. The upper bound is
    // the last position in the image's list, which is -1 when that list is empty.
    _ThrowIfOutOfRange<int>(indexId, 0, static_cast<int>(imageIndices.size()) - 1);
    return std::make_shared<IndexViewModel>(imageIndices[static_cast<std::size_t>(indexId)],
                                            mainWindowViewModel, *this);
}

void MultisampleViewModel::IndicesOnCollectionChanged(const IndexCollection::EventArgs& e)
{
    switch (e.GetAction())
    {
    case NotifyCollectionChangedAction::Add:
        OnIndicesAdded(e);
        break;
    case NotifyCollectionChangedAction::Remove:
        OnIndicesRemoved(e);
        break;
    case NotifyCollectionChangedAction::Replace:
        // The old rows lose their numbers before the new ones are numbered at the same place.
        UnnumberRows(e.GetOldItems());
        NumberAddedRows(indices, e.GetNewStartingIndex(), static_cast<int>(e.GetNewItems().size()));
        break;
    case NotifyCollectionChangedAction::Move:
        // Only rows between the two places shift: a move from 4 to 1 renumbers rows 1 to 4 and
        // leaves the others alone.
        RenumberRows(indices, std::min(e.GetOldStartingIndex(), e.GetNewStartingIndex()),
                     std::max(e.GetOldStartingIndex(), e.GetNewStartingIndex()));
        break;
    case NotifyCollectionChangedAction::Reset:
        // The index rows are removed one at a time so that each is disposed; a reset would lose them.
        throw Tarvenel::ComponentModel::PresentationException();
    }
    // Comes after the renumbering, because Up and Down depend on the selected row's number and on
    // the row count. The other commands do not, so they are not asked again.
    RequeryCommands(&Commands::upIndex, &Commands::downIndex);
}

void MultisampleViewModel::SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e)
{
    // By position and each row held while it hears, so that a view reacting to an announcement cannot pull
    // the list away underneath.
    for (int position = 0; position < indices.GetCount(); ++position)
    {
        const std::shared_ptr<IndexViewModel> row = indices[position];
        row->SampleNamesOnCollectionChanged(e);
    }
}

void MultisampleViewModel::OnIndicesAdded(const IndexCollection::EventArgs& e)
{
    mainWindowViewModel.GetMetaImageHeader().RaisePropertyChanged(L"IndexCount");
    const int added = static_cast<int>(e.GetNewItems().size());
    NumberAddedRows(indices, e.GetNewStartingIndex(), added);
    // The lowest start that can have moved. With a start of 10 and one zone inserted at position
    // 1, this is 12: another multisample that began at 11 now begins at 12, and one that began at
    // 13 now begins at 14.
    AnnounceIndexCountAndMovedStarts(GetStartIndex() + e.GetNewStartingIndex() + added);
    RenumberRows(indices, e.GetNewStartingIndex() + added, indices.GetCount() - 1);
}

void MultisampleViewModel::OnIndicesRemoved(const IndexCollection::EventArgs& e)
{
    mainWindowViewModel.GetMetaImageHeader().RaisePropertyChanged(L"IndexCount");
    UnnumberRows(e.GetOldItems());
    // The rows are disposed here and not by the commands, so every way out of the collection that
    // raises Remove releases them, Dispose of this object included.
    for (const auto& row : e.GetOldItems())
    {
        row->Dispose();
    }
    const int removed = static_cast<int>(e.GetOldItems().size());
    // The counterpart for a removal: with a start of 10 and one zone taken from position 1, this
    // is 10 + 1 + 1 - 1 = 11, where a start that was 12 now lies.
    AnnounceIndexCountAndMovedStarts(GetStartIndex() + e.GetOldStartingIndex() + removed - 1);
    // Begins at the gap, since the rows after it have moved up. If the last row was removed, the
    // range is empty.
    RenumberRows(indices, e.GetOldStartingIndex(), indices.GetCount() - 1);
}

void MultisampleViewModel::AnnounceIndexCountAndMovedStarts(int firstMovedStart)
{
    const auto& multisamples = mainWindowViewModel.GetMultisamples();
    // Walks the whole list and compares starts, so it does not rely on the multisamples standing
    // in the order of their runs. This row announces only its count, as its own zones do not move
    // its start; while it is not in the list, it announces nothing.
    for (int position = 0; position < multisamples.GetCount(); ++position)
    {
        MultisampleViewModel& row = *multisamples[position];
        if (&row == this)
        {
            RaisePropertyChanged(L"IndexCount");
        }
        else if (row.GetStartIndex() >= firstMovedStart)
        {
            row.RaisePropertyChanged(L"StartIndex");
        }
    }
}

} // namespace Velmora::Core::ViewModels
