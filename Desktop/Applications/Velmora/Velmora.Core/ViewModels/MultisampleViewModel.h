#pragma once

#include <memory>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"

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
    using IndexCollection = Tarvenel::Collections::ObservableCollection<std::shared_ptr<IndexViewModel>>;
    using ICommand = Tarvenel::Windows::Input::ICommand;

    // Makes one index row per index record of the multisample's run that lies inside the image's index list.
    MultisampleViewModel(std::shared_ptr<Multisample> multisample, MainWindowViewModel& mainWindowViewModel);
    ~MultisampleViewModel() override;

    // Clears the selection and removes the index rows one at a time, each disposed on its way out. Calling it
    // again does nothing.
    void Dispose();

    // The position of this row in MainWindowViewModel's Multisamples, -1 while it is in none.
    int GetNumber() const;
    // Without the blanks that pad the record's name.
    stdext::tstring GetName() const;
    void SetName(const stdext::tstring& value);
    int GetStartIndex() const;
    int GetIndexCount() const;
    int GetOffsetCount() const;
    void SetOffsetCount(int value);

    IndexCollection& GetIndices() { return indices; }
    const IndexCollection& GetIndices() const { return indices; }

    // None is an empty pointer.
    const std::shared_ptr<IndexViewModel>& GetSelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(std::shared_ptr<IndexViewModel> value);

    ICommand& GetAppendIndexCommand() { return appendIndexCommand; }
    ICommand& GetInsertIndexCommand() { return insertIndexCommand; }
    ICommand& GetUpIndexCommand() { return upIndexCommand; }
    ICommand& GetDownIndexCommand() { return downIndexCommand; }
    ICommand& GetRemoveIndexCommand() { return removeIndexCommand; }
    ICommand& GetCheckIndicesCommand() { return checkIndicesCommand; }

private:
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;

    void AppendIndexCommandOnExecute();
    void InsertIndexCommandOnExecute();
    bool InsertIndexCommandOnCanExecute() const;
    void UpIndexCommandOnExecute();
    bool UpIndexCommandOnCanExecute() const;
    void DownIndexCommandOnExecute();
    bool DownIndexCommandOnCanExecute() const;
    void RemoveIndexCommandOnExecute();
    bool RemoveIndexCommandOnCanExecute() const;
    void CheckIndicesCommandOnExecute();
    void MoveSelectedIndex(int distance);
    int GetSelectedIndexNumber() const;

    // A row over the image's index record at StartIndex + position.
    std::shared_ptr<IndexViewModel> CreateIndexRow(int position);

    void IndicesOnCollectionChanged(const IndexCollection::EventArgs& e);
    void OnIndicesAdded(const IndexCollection::EventArgs& e);
    void OnIndicesRemoved(const IndexCollection::EventArgs& e);
    void AnnounceIndexCountAndMovedStarts(int firstMovedStart);
    void AnnounceIndexNumbers(int first, int last);

    // Kept until destruction, so that a row still bound by the view after its removal reads its last values.
    std::shared_ptr<Multisample> multisample;
    MainWindowViewModel& mainWindowViewModel;
    IndexCollection indices;
    std::shared_ptr<IndexViewModel> selectedIndex;
    RelayCommand appendIndexCommand;
    RelayCommand insertIndexCommand;
    RelayCommand upIndexCommand;
    RelayCommand downIndexCommand;
    RelayCommand removeIndexCommand;
    RelayCommand checkIndicesCommand;
    Tarvenel::ComponentModel::EventToken indicesChangedToken;
};

} // namespace Velmora::Core::ViewModels
