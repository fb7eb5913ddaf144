#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/ICommand.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;
class IndexViewModel;

// Presents one multisample record and owns the rows of its key-zone indices, with the commands that edit
// that index list and check its top keys.
//
// Setters follow the record's rules (a refused value leaves as an error for the shell; a change marks the
// document modified and is announced). The index commands change the image through the main data model,
// then bring Indices in line; the change handling of Indices announces the counts and start indices that
// moved, on the header and on every multisample row. The main window announces Number and StartIndex when
// multisample rows move (RaisePropertyChanged).
//
// Thread: the user-interface thread only. Lifecycle: made by the main window view model, which it refers back
// to, and disposed when it leaves MainWindowViewModel's Multisamples.
class MultisampleViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    using Multisample = DataModels::SampleImage::Multisample;
    using Record = Multisample;
    using Field = Multisample::Field;
    using IndexCollection = Tarvenel::Collections::ObservableCollection<std::shared_ptr<IndexViewModel>>;
    using ICommand = Tarvenel::Windows::Input::ICommand;

    // Makes one index row per index record of the multisample's run that lies inside the image's index list.
    MultisampleViewModel(std::shared_ptr<Multisample> multisample, MainWindowViewModel& mainWindowViewModel);
    ~MultisampleViewModel() override;

    // Clears the selection and removes the index rows one at a time, each disposed on its way out. Calling it
    // again does nothing.
    void Dispose();

    // The position of this row in MainWindowViewModel's Multisamples, -1 while it is in none.
    int GetNumber() const { return number; }
    // For the change handler of that list, which keeps the number (RowNumbering.h).
    void SetNumber(int value) { number = value; }
    // Without the blanks that pad the record's name.
    stdext::tstring GetName() const;
    void SetName(const stdext::tstring& value);
    // The record's numbers by their field; the named accessors forward here.
    std::int64_t GetField(Field field) const { return multisample->Get(field); }
    void SetField(Field field, std::int64_t value);
    int GetStartIndex() const { return static_cast<int>(GetField(Field::StartIndex)); }
    int GetIndexCount() const { return static_cast<int>(GetField(Field::IndexCount)); }
    int GetOffsetCount() const { return static_cast<int>(GetField(Field::OffsetCount)); }
    void SetOffsetCount(int value) { SetField(Field::OffsetCount, value); }

    IndexCollection& GetIndices() { return indices; }
    const IndexCollection& GetIndices() const { return indices; }

    // None is an empty pointer.
    const std::shared_ptr<IndexViewModel>& GetSelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(std::shared_ptr<IndexViewModel> value);

    // The commands are made when the first of them is asked for: most rows are never shown with their
    // commands, and a command that no one has been given has no one to tell of a can-execute change.
    ICommand& GetAppendIndexCommand();
    ICommand& GetInsertIndexCommand();
    // Puts a copy of the selected zone, every field of its record, after it and selects the copy.
    ICommand& GetCopyIndexCommand();
    ICommand& GetUpIndexCommand();
    ICommand& GetDownIndexCommand();
    ICommand& GetRemoveIndexCommand();
    ICommand& GetCheckIndicesCommand();

private:
    using StringCollection = Tarvenel::Collections::ObservableCollection<stdext::tstring>;
    struct Commands;

    // Makes the commands on the first call.
    Commands& GetCommands();
    // Tells the shell to ask these commands again, if they exist.
    template <class... Members> void RequeryCommands(Members... members);

    void AppendIndexCommandOnExecute();
    void InsertIndexCommandOnExecute();
    bool InsertIndexCommandOnCanExecute() const;
    void CopyIndexCommandOnExecute();
    void UpIndexCommandOnExecute();
    bool UpIndexCommandOnCanExecute() const;
    void DownIndexCommandOnExecute();
    bool DownIndexCommandOnCanExecute() const;
    void RemoveIndexCommandOnExecute();
    bool RemoveIndexCommandOnCanExecute() const;
    void CheckIndicesCommandOnExecute();
    // Refuses a new zone at position when no key is left for it; way says what to do instead.
    void RequireKeyForNewIndex(int position, std::wstring_view way) const;
    void MoveSelectedIndex(int distance);
    int GetSelectedIndexNumber() const;
    // "zone 2 of Demo-L", for the edit history.
    stdext::tstring DescribeSelectedIndex() const;

    // A row over the image's index record at StartIndex + position.
    std::shared_ptr<IndexViewModel> CreateIndexRow(int position);

    void IndicesOnCollectionChanged(const IndexCollection::EventArgs& e);
    // One subscription per multisample row, not one per index row, passes the changes on to the index rows.
    void SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e);
    void OnIndicesAdded(const IndexCollection::EventArgs& e);
    void OnIndicesRemoved(const IndexCollection::EventArgs& e);
    void AnnounceIndexCountAndMovedStarts(int firstMovedStart);

    // Kept until destruction, so that a row still bound by the view after its removal reads its last values.
    std::shared_ptr<Multisample> multisample;
    MainWindowViewModel& mainWindowViewModel;
    IndexCollection indices;
    std::shared_ptr<IndexViewModel> selectedIndex;
    // Empty until a command is asked for.
    std::unique_ptr<Commands> commands;
    Tarvenel::ComponentModel::EventToken indicesChangedToken;
    Tarvenel::ComponentModel::EventToken sampleNamesChangedToken;
    int number = -1;
};

} // namespace Velmora::Core::ViewModels
