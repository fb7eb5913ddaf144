#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "DataModels/ExportRate.h"
#include "DataModels/NormalizationMode.h"
#include "DataModels/SampleImage.h"
#include "DataModels/WaveImportSettings.h"
#include "History/EditHistory.h"
#include "Orbilex/Core/FolderLock.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/CancelEventArgs.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "Tarvenel/Windows/Interactivity/ShowMessageBoxRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowOpenFileDialogRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowSaveFileDialogRequest.h"
#include "Tools/CoefficientChooser.h"
#include "Tools/PairRepairs.h"
#include "ViewModels/ConfirmRepairedSaveRequest.h"
#include "ViewModels/ResolvePairChangeRequest.h"
#include "ViewModels/ShowEmphasisFilterWindowRequest.h"
#include "ViewModels/ShowFitPlanRequest.h"
#include "ViewModels/ShowFolderBrowserDialogRequest.h"
#include "ViewModels/ShowImportWindowRequest.h"
#include "ViewModels/ShowSampleInUseRequest.h"
#include "ViewModels/TappingFlagAccessors.h"

namespace Orbilex::Multimedia
{
class AudioBackend;
} // namespace Orbilex::Multimedia

namespace Velmora::Core::DataModels
{
class MainDataModel;
}

namespace Velmora::Core::ViewModels
{

class MetaImageHeaderViewModel;
class MultisampleViewModel;
class IndexViewModel;
class SampleViewModel;
class EmphasisFilterWindowViewModel;
class ImportWindowViewModel;
class FitPlanner;

// The root of the presentation layer: the open image pair as rows of multisamples and samples, the
// selections, the document and list commands, the application settings and the requests through which it
// asks the shell for dialogs. It owns the data model; the rows keep a back reference to it and never
// outlive it.
//
// Every command handler (except ExitConfirmCommand's) and GetSampleData convert errors for the shell
// (ErrorConversion.h); the getters, the settings and selection setters and the list change handling do not,
// so an error of the data model there reaches the caller as it is.
//
// Thread: the shell's user-interface thread only. Lifecycle: the shell disposes it when the main window is
// gone (Dispose, or the destructor); after that only destruction is allowed.
class MainWindowViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    template <class T> using ObservableCollection = Tarvenel::Collections::ObservableCollection<T>;
    using MultisampleCollection = ObservableCollection<std::shared_ptr<MultisampleViewModel>>;
    using SampleCollection = ObservableCollection<std::shared_ptr<SampleViewModel>>;
    using StringCollection = ObservableCollection<stdext::tstring>;
    using ICommand = Tarvenel::Windows::Input::ICommand;
    template <class TContext>
    using IInteractionRequest = Tarvenel::Windows::Interactivity::IInteractionRequest<TContext>;
    using ShowMessageBoxRequestConfirmation =
        Tarvenel::Windows::Interactivity::ShowMessageBoxRequestConfirmation;
    using ShowOpenFileDialogRequestConfirmation =
        Tarvenel::Windows::Interactivity::ShowOpenFileDialogRequestConfirmation;
    using ShowSaveFileDialogRequestConfirmation =
        Tarvenel::Windows::Interactivity::ShowSaveFileDialogRequestConfirmation;

    static constexpr std::uint32_t AddressLimit = DataModels::SampleImage::AddressLimit;
    // Long enough for another program's save to end, short enough that the window does not seem to hang.
    static constexpr std::chrono::milliseconds DefaultFolderLockWait{1500};
    static constexpr std::wstring_view NoSampleName = L"No Sample";

    // The audio devices come from the backend, which the program chooses.
    explicit MainWindowViewModel(const Orbilex::Multimedia::AudioBackend& audioBackend);
    ~MainWindowViewModel() override;

    // Detaches and disposes every row, then destroys the data model (which stops playback and joins the
    // render threads before the data they read goes). Calling it again does nothing.
    void Dispose();

    // State.
    DataModels::MainDataModel& GetMainDataModel() { return *mainDataModel; }
    MetaImageHeaderViewModel& GetMetaImageHeader() { return *metaImageHeader; }
    MultisampleCollection& GetMultisamples() { return multisamples; }
    SampleCollection& GetSamples() { return samples; }
    // Entry 0 is "No Sample"; entry k + 1 is the name of sample row k.
    StringCollection& GetSampleNames() { return sampleNames; }
    StringCollection& GetAudioOutputDeviceNames() { return audioOutputDeviceNames; }

    // The folder the document was opened from or last saved to; empty for a new document. An import leaves
    // it as it is: the pair belongs where it came from, not where its imported rows came from.
    const stdext::tstring& GetCurrentPath() const { return currentPath; }
    void SetCurrentPath(const stdext::tstring& value);
    bool IsModified() const { return isModified; }
    void SetIsModified(bool value);
    std::uint32_t GetActualSampleDataSize() const;
    // What the load of the open pair filled in or dropped (announced as LoadRepairs); a save over that pair
    // asks ConfirmRepairedSaveRequest first, and one that went ahead clears it.
    const Tools::PairRepairs& GetLoadRepairs() const { return loadRepairs; }
    static std::uint32_t GetAddressLimit() { return AddressLimit; }

    // A save takes the folder's exclusive lock, waiting this long for another program to let it go, and a
    // reload takes it shared; none when the shell holds the lock itself from reading to saving.
    void SetFolderLockWait(std::optional<std::chrono::milliseconds> value);
    // Told by the shell when the pair's files may have changed on disk: when another program changed them
    // since the pair was read or saved, offers to read them again (once per change the user declines).
    void NoticeChangeOnDisk();

    // Settings, forwarded to the data model; announced when it reports a change.
    bool IsAutoNormalizationEnabled() const;
    void SetIsAutoNormalizationEnabled(bool value);
    // Announced with IsAutoNormalizationEnabled, which it includes (Off).
    DataModels::NormalizationMode GetNormalizationMode() const;
    void SetNormalizationMode(DataModels::NormalizationMode value);
    const DataModels::WaveImportSettings& GetWaveImportSettings() const;
    void SetWaveImportSettings(const DataModels::WaveImportSettings& value);
    const DataModels::ExportRate& GetExportRate() const;
    void SetExportRate(const DataModels::ExportRate& value);
    // Of the samples the last WAVE insertion added, in their order: the stored sound's signal-to-noise ratio
    // against the file's values, in dB.
    const std::vector<double>& GetInsertedSignalToNoiseRatios() const { return insertedSignalToNoiseRatios; }
    // The emphasis coefficients that store the file's sound, shaped and scaled as the import settings say,
    // with the least companding noise (CoefficientChooser).
    Tools::CoefficientChooser::Choice ChooseCoefficients(const stdext::tstring& fileName) const;
    // Shows the view the fit plan: whether the user accepted it, or none when no view showed it.
    std::optional<bool> ReviewFitPlan(const FitPlanner& planner);
    bool AreUnknownFieldsEnabled() const;
    void SetAreUnknownFieldsEnabled(bool value);
    bool IsSamplePlaybackEnabled() const;
    void SetIsSamplePlaybackEnabled(bool value);
    int GetSelectedAudioOutputDeviceId() const;
    void SetSelectedAudioOutputDeviceId(int value);

    // What a tapping flag is for. With a flag set, the shell's tap of an address target moves that address of
    // the playing sample to the playhead (TapAddress), and a key played becomes the selected zone's top or
    // original key (PlayKey). The address targets are in SampleViewModel::AddressField's order.
    enum class TappingTarget
    {
        StartAddress,
        EndAddress,
        LoopAddress,
        Offset1Address,
        Offset2Address,
        Offset3Address,
        Offset4Address,
        Offset5Address,
        Offset6Address,
        Offset7Address,
        Offset8Address,
        TopKey,
        OriginalKey,
    };
    static constexpr std::size_t TappingTargetCount = 13;
    bool IsTappingEnabled(TappingTarget target) const
    {
        return tappingFlags[static_cast<std::size_t>(target)];
    }
    // Announced as Is<target>TappingEnabled, the name this gives.
    void SetIsTappingEnabled(TappingTarget target, bool value);
    static std::wstring_view GetTappingPropertyName(TappingTarget target);
    VELMORA_TAPPING_FLAG(StartAddress)
    VELMORA_TAPPING_FLAG(EndAddress)
    VELMORA_TAPPING_FLAG(LoopAddress)
    VELMORA_TAPPING_FLAG(Offset1Address)
    VELMORA_TAPPING_FLAG(Offset2Address)
    VELMORA_TAPPING_FLAG(Offset3Address)
    VELMORA_TAPPING_FLAG(Offset4Address)
    VELMORA_TAPPING_FLAG(Offset5Address)
    VELMORA_TAPPING_FLAG(Offset6Address)
    VELMORA_TAPPING_FLAG(Offset7Address)
    VELMORA_TAPPING_FLAG(Offset8Address)
    VELMORA_TAPPING_FLAG(TopKey)
    VELMORA_TAPPING_FLAG(OriginalKey)

    // Keys (MainWindowViewModel.Keys.cpp). The selected multisample sounds the key through its zones, with
    // the multisample layered with it, until the key is released; it is heard while playback is enabled. With
    // TopKey or OriginalKey tapping set, the key first becomes that key of the selected zone, one edit step
    // each. Returns the voices started: none without a selected multisample or a zone for the key.
    int PlayKey(int key, int velocity);
    // A negative key releases every key.
    void ReleaseKey(int key);
    // While a sample plays and the address target's tapping flag is set, moves that address of the playing
    // sample to the playhead as one edit step; returns whether it did.
    bool TapAddress(TappingTarget target);

    // Stereo pairs edited together (MainWindowViewModel.Links.cpp). A sample that is one side of a NAME-L
    // and NAME-R pair is linked with its other side, until the user unlinks the pair for the session: then
    // EditSample carries its address, loop and tune edits over to the other side in the same step
    // (PairedSampleEdit). A change is announced as LinkedPairs.
    std::optional<int> FindSamplePartner(int sampleId);
    bool IsSampleLinked(int sampleId);
    // Refused for a sample without an other side.
    void SetIsSampleLinked(int sampleId, bool value);
    // Sets a field of the row as the shell's editors do: of a linked pair, on both sides; what the other side
    // stored otherwise is announced as LinkedPairNote.
    void EditSample(SampleViewModel& row, DataModels::SampleImage::Sample::Field field, std::int64_t value);
    const stdext::tstring& GetLinkedPairNote() const { return linkedPairNote; }
    // Moves an address field of the row to the previous or next zero crossing as one step: of a linked pair,
    // both sides' to a crossing of their sum within the points both hold (refused at their ends), else as the
    // row's own command does.
    void MoveSampleAddressToZeroCross(SampleViewModel& row, DataModels::SampleImage::Sample::Field field,
                                      bool isPrevious);

    // 0 shows the selected sample's decoded data, any other value the stored data.
    int GetSampleDataMode() const { return sampleDataMode; }
    void SetSampleDataMode(int value);

    // Selection; none is an empty pointer.
    const std::shared_ptr<MultisampleViewModel>& GetSelectedMultisample() const
    {
        return selectedMultisample;
    }
    void SetSelectedMultisample(std::shared_ptr<MultisampleViewModel> value);
    const std::shared_ptr<IndexViewModel>& GetSelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(std::shared_ptr<IndexViewModel> value);
    const std::shared_ptr<SampleViewModel>& GetSelectedSample() const { return selectedSample; }
    void SetSelectedSample(std::shared_ptr<SampleViewModel> value);

    // Services for the rows.
    void ShowMessageBox(const stdext::tstring& message, const stdext::tstring& title);
    void PlaySample(int sampleId, std::uint32_t startAddress);
    void StopSample();
    // The absolute address that sample playback has reached in the sample of that number; none while that
    // sample does not play. Nothing announces it (the render thread moves it on): a view reads it on a timer
    // while playback is enabled.
    std::optional<std::uint32_t> GetPlaybackAddress(int sampleId) const;
    // The value at an absolute sample address: decoded (SampleDataMode 0; 0.0 outside the decoded range)
    // or stored.
    double GetSampleData(int address);
    // Compacts the sample data and brings every sample row and the decoded data in line with it.
    void OptimizeSamples();
    // The tools' edits of the sample data (MainWindowViewModel.SampleData.cpp), each one step of Undo and Redo.
    // Writes the bytes over the sample data from the address on.
    void ReplaceSampleData(std::uint32_t address, std::span<const std::uint8_t> bytes,
                           const stdext::tstring& description);
    // Gives the sample a copy of its data of its own at the end of the used data (SampleImage).
    void SeparateSampleData(int sampleId);

    // Edit history (MainWindowViewModel.History.cpp). Every change of the image between BeginStep and the
    // matching EndStep is one step of Undo and Redo; steps begun inside a step join it (EditStepScope).
    // Undo and Redo rebuild the rows from the records put back and select what the step touched; they leave
    // IsModified false only where the history reaches the pair last saved or opened.
    void BeginStep(const stdext::tstring& description);
    void EndStep();
    ICommand& GetUndoCommand() { return undoCommand; }
    ICommand& GetRedoCommand() { return redoCommand; }
    // The step that Undo or Redo would take back or bring again; empty when there is none. They change only
    // when the commands raise CanExecuteChanged.
    stdext::tstring GetUndoDescription() const;
    stdext::tstring GetRedoDescription() const;
    // The memory that the steps may take, in bytes (History::EditHistory::DefaultMemoryLimit); 0 keeps none.
    std::size_t GetHistoryMemoryLimit() const;
    void SetHistoryMemoryLimit(std::size_t value);

    // Document commands.
    ICommand& GetNewCommand() { return newCommand; }
    ICommand& GetOpenCommand() { return openCommand; }
    // Parameter: the folder (stdext::tstring) to open without asking for it, after the modification check.
    ICommand& GetOpenFolderCommand() { return openFolderCommand; }
    // Writes to CurrentPath without a dialog; without a CurrentPath it is SaveAs.
    ICommand& GetSaveCommand() { return saveCommand; }
    // Asks for the folder (proposing CurrentPath, or the last folder a document had) and before it
    // overwrites a pair there.
    ICommand& GetSaveAsCommand() { return saveAsCommand; }
    ICommand& GetImportCommand() { return importCommand; }
    // Parameter: a Tarvenel::ComponentModel::CancelEventArgs* of the closing window.
    ICommand& GetExitConfirmCommand() { return exitConfirmCommand; }

    // List commands.
    ICommand& GetAppendMultisampleCommand() { return appendMultisampleCommand; }
    ICommand& GetInsertMultisampleCommand() { return insertMultisampleCommand; }
    ICommand& GetCopyMultisampleCommand() { return copyMultisampleCommand; }
    ICommand& GetUpMultisampleCommand() { return upMultisampleCommand; }
    ICommand& GetDownMultisampleCommand() { return downMultisampleCommand; }
    ICommand& GetRemoveMultisampleCommand() { return removeMultisampleCommand; }
    ICommand& GetAppendSampleCommand() { return appendSampleCommand; }
    // Appends WAVE files at the rates of the fit plan, which is shown even when they fit as they are.
    ICommand& GetAppendFittedSampleCommand() { return appendFittedSampleCommand; }
    ICommand& GetInsertSampleCommand() { return insertSampleCommand; }
    ICommand& GetCopySampleCommand() { return copySampleCommand; }
    ICommand& GetUpSampleCommand() { return upSampleCommand; }
    ICommand& GetDownSampleCommand() { return downSampleCommand; }
    ICommand& GetRemoveSampleCommand() { return removeSampleCommand; }
    ICommand& GetExportSampleCommand() { return exportSampleCommand; }
    ICommand& GetShowEmphasisFilterImpulseResponseCommand()
    {
        return showEmphasisFilterImpulseResponseCommand;
    }

    // Interaction requests the shell answers modally.
    IInteractionRequest<ShowMessageBoxRequestConfirmation>& GetShowMessageBoxRequest()
    {
        return showMessageBoxRequest;
    }
    IInteractionRequest<ShowOpenFileDialogRequestConfirmation>& GetShowOpenFileDialogRequest()
    {
        return showOpenFileDialogRequest;
    }
    IInteractionRequest<ShowSaveFileDialogRequestConfirmation>& GetShowSaveFileDialogRequest()
    {
        return showSaveFileDialogRequest;
    }
    IInteractionRequest<ShowFolderBrowserDialogRequestConfirmation>& GetShowFolderBrowserDialogRequest()
    {
        return showFolderBrowserDialogRequest;
    }
    IInteractionRequest<ShowImportWindowRequestConfirmation>& GetShowImportWindowRequest()
    {
        return showImportWindowRequest;
    }
    IInteractionRequest<ShowEmphasisFilterWindowRequestConfirmation>& GetShowEmphasisFilterWindowRequest()
    {
        return showEmphasisFilterWindowRequest;
    }
    IInteractionRequest<ConfirmRepairedSaveRequestConfirmation>& GetConfirmRepairedSaveRequest()
    {
        return confirmRepairedSaveRequest;
    }
    IInteractionRequest<ResolvePairChangeRequestConfirmation>& GetResolvePairChangeRequest()
    {
        return resolvePairChangeRequest;
    }
    IInteractionRequest<ShowSampleInUseRequestConfirmation>& GetShowSampleInUseRequest()
    {
        return showSampleInUseRequest;
    }
    IInteractionRequest<ShowFitPlanRequestConfirmation>& GetShowFitPlanRequest()
    {
        return showFitPlanRequest;
    }

private:
    // Brings a row whose record moved in the data, and the decoded data when it is selected, in line with it.
    void RefreshMovedSampleRow(int number);
    // The selected row's data again, after a change of the data under it.
    void DecodeSelectedSample();
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;
    using FolderRelayCommand = Tarvenel::Windows::Input::RelayCommand<stdext::tstring>;
    using ExitConfirmRelayCommand =
        Tarvenel::Windows::Input::RelayCommand<Tarvenel::ComponentModel::CancelEventArgs*>;
    using PropertyChangedEventArgs = Tarvenel::ComponentModel::PropertyChangedEventArgs;
    using EventToken = Tarvenel::ComponentModel::EventToken;
    using MessageBoxResult = Tarvenel::Windows::Interactivity::MessageBoxResult;

    // The caption of the folder dialog of Open and Import.
    static constexpr std::wstring_view ImageFolderTitle =
        L"Select a folder that contains \"META.IMG\" and \"SAMPLE.IMG\".";

    // Runs finish after work, also when work fails; the failure then goes on.
    template <class Work, class Finish> static void RunThenFinish(Work&& work, Finish&& finish)
    {
        try
        {
            work();
        }
        catch (...)
        {
            finish();
            throw;
        }
        finish();
    }

    void FillAudioOutputDeviceNames();
    // For the settings, whose data-model setters report whether the value changed.
    void AnnounceIf(bool changed, std::wstring_view propertyName);

    template <class Row, class Records> std::shared_ptr<Row> CreateRow(const Records& records, int id)
    {
        return std::make_shared<Row>(records[static_cast<std::size_t>(id)], *this);
    }
    // Whether the selected row can move by distance and stay inside its list.
    template <class Row, class Collection>
    static bool CanMoveRow(const std::shared_ptr<Row>& selected, const Collection& rows, int distance)
    {
        if (!selected)
        {
            return false;
        }
        const int position = selected->GetNumber() + distance;
        return position >= 0 && position < rows.GetCount();
    }

    // Document commands (MainWindowViewModel.Document.cpp; Import in MainWindowViewModel.Import.cpp).
    void NewCommandOnExecute();
    void OpenCommandOnExecute();
    void OpenFolderCommandOnExecute(const stdext::tstring& folder);
    void SaveCommandOnExecute();
    void SaveAsCommandOnExecute();
    void ImportCommandOnExecute();
    void ExitConfirmCommandOnExecute(Tarvenel::ComponentModel::CancelEventArgs* e);
    // Reads the pair to import from; its errors name the folder or file they concern.
    std::shared_ptr<ImportWindowViewModel> OpenImportSource(const stdext::tstring& folder);
    void ImportFrom(ImportWindowViewModel& importWindowViewModel);
    std::optional<stdext::tstring> AskForFolder(std::wstring_view title);
    void ReplaceDocument(const stdext::tstring& folder);
    // Each returns whether the image was written.
    bool RunSaveProcedure();
    bool RunSaveAsProcedure();
    // Asks before it saves over a pair read with repairs and, when asked to, over any pair.
    bool WriteDocument(const stdext::tstring& folder, bool asksBeforeOverwriting);
    // WriteDocument, its errors prefixed with the zone or folder they concern (PairErrorContext).
    bool WriteDocumentNamingErrors(const stdext::tstring& folder, bool asksBeforeOverwriting);
    // Returns whether the caller may go on.
    bool RunModificationCheck();
    MessageBoxResult AskYesNo(std::wstring_view title, std::wstring_view message);
    void ClearSelections();
    void ResetDocument();
    void LoadDocument(const stdext::tstring& folder);
    void RemoveAllRows();
    void AppendMissingMultisampleRows();
    void AnnounceHeaderFields();
    // MainWindowViewModel.Repairs.cpp.
    void SetLoadRepairs(Tools::PairRepairs value);
    // Returns whether the user said the save may go over the repaired pair.
    bool ConfirmRepairedSave();
    // MainWindowViewModel.PairOnDisk.cpp. Raises when another program holds the lock past the wait.
    std::unique_ptr<Orbilex::Core::FolderLock> LockFolder(const stdext::tstring& folder,
                                                          Orbilex::Core::FolderLock::Mode mode);
    // Takes the folder's lock for a save into it. None when the save may go ahead; else whether the user's
    // answer to a pair changed on disk saved the document (Save As) or not (Reload, Cancel). The lock is
    // not held while the user is asked.
    std::optional<bool> LockForWriting(const stdext::tstring& folder,
                                       std::unique_ptr<Orbilex::Core::FolderLock>& saveLock);

    // Multisample commands (MainWindowViewModel.Multisamples.cpp).
    std::shared_ptr<MultisampleViewModel> CreateMultisampleRow(int multisampleId);
    bool IsMultisampleSelected() const;
    bool UpMultisampleCommandOnCanExecute() const;
    bool DownMultisampleCommandOnCanExecute() const;
    // Runs work as one edit step, "<verb> multisample NAME<direction>".
    template <class Work>
    void ForSelectedMultisample(std::wstring_view verb, std::wstring_view direction, Work work);
    void AppendMultisampleCommandOnExecute();
    void InsertMultisampleCommandOnExecute();
    void CopyMultisampleCommandOnExecute();
    void UpMultisampleCommandOnExecute();
    void DownMultisampleCommandOnExecute();
    void RemoveMultisampleCommandOnExecute();
    void MoveMultisampleRow(int number, int position);

    // Sample commands (MainWindowViewModel.Samples.cpp; WAVE files and the emphasis-filter window in
    // MainWindowViewModel.WaveFiles.cpp).
    std::shared_ptr<SampleViewModel> CreateSampleRow(int sampleId);
    bool IsSampleSelected() const;
    bool UpSampleCommandOnCanExecute() const;
    bool DownSampleCommandOnCanExecute() const;
    void ForSelectedSample(const std::function<void(int)>& work);
    // Asks for the files, plans their rates (showing the plan whenever they do not fit, or always), and
    // appends them as one step.
    void AppendWaveFiles(bool isPlanAlwaysShown);
    void InsertSampleCommandOnExecute();
    void CopySampleCommandOnExecute();
    void UpSampleCommandOnExecute();
    void DownSampleCommandOnExecute();
    void RemoveSampleCommandOnExecute();
    void ExportSampleCommandOnExecute();
    void ShowEmphasisFilterImpulseResponseCommandOnExecute();
    // Empty when the user chose nothing.
    std::vector<stdext::tstring> AskForWaveFiles();
    // The settings that the files go in with: the window's, or those with the rates of the fit plan when
    // the files do not fit at their own rates (or the plan is always shown) and the user accepted it; none
    // when the user declined.
    std::optional<DataModels::WaveImportSettings> PlanWaveFileRates(const std::vector<stdext::tstring>& fileNames,
                                                                    bool isPlanAlwaysShown);
    // Without a first position every file goes to the end; with one, each file's samples follow the last's.
    void InsertWaveFiles(const std::vector<stdext::tstring>& fileNames, std::optional<int> firstPosition);
    // Inserts rows for the records from firstPosition on until every sample record has its row.
    void InsertMissingSampleRows(int firstPosition);
    // Selects the row at position when the list grew past countBefore, so that an added file is shown.
    void SelectAddedSample(int position, int countBefore);
    void MoveSampleRow(int number, int position);
    void MarkSamplesChanged();
    void RemoveSampleRecord(int sampleId);
    // Tells the view which zones play the sample, and selects the one it names; false when no zone plays
    // it or no view answered, and the removal then goes to the image, which refuses it as an error.
    bool ShowSampleInUse(int sampleId);

    // Edit history (MainWindowViewModel.History.cpp).
    void UndoCommandOnExecute();
    void RedoCommandOnExecute();
    void MoveThroughHistory(History::StepSelection (History::EditHistory::*move)(
        DataModels::SampleImage&, const History::StepSelection&));
    History::StepSelection GetStepSelection() const;
    void SelectStepRows(const History::StepSelection& selection);
    // Rows for every record, as after opening a pair.
    void RebuildRows();
    // A new document: no step to undo, and it counts as saved.
    void StartHistory();
    void AnnounceHistory();

    // Selection re-queries and the change handling of the lists and rows (MainWindowViewModel.Lists.cpp).
    void RequerySelectedMultisampleCommands();
    void RequerySelectedSampleCommands();
    template <class Row> using RowCollection = ObservableCollection<std::shared_ptr<Row>>;
    // What a change does alike in both lists of rows: rows that join are listened to and rows that leave are
    // detached, the header's count and the rows whose numbers changed announce it, and a reset is refused.
    // What only one list does is in the OnRow overloads for its rows and in its own handler, which calls this.
    template <class Row>
    void OnRowListChanged(RowCollection<Row>& rows, const typename RowCollection<Row>::EventArgs& e,
                          std::wstring_view countName);
    void MultisamplesOnCollectionChanged(const MultisampleCollection::EventArgs& e);
    // After a removal, the rows whose runs moved down announce StartIndex.
    void AnnounceMovedStartIndices(const MultisampleCollection::EventArgs& e);
    void SamplesOnCollectionChanged(const SampleCollection::EventArgs& e);
    // The sample names follow the sample rows; the multisample rows have nothing of the kind.
    void OnRowsJoined(const MultisampleCollection::EventArgs&) {}
    void OnRowsJoined(const SampleCollection::EventArgs& e);
    void OnRowsLeft(const MultisampleCollection::EventArgs&) {}
    void OnRowsLeft(const SampleCollection::EventArgs& e);
    void OnRowMoved(const MultisampleCollection&, int, int) {}
    void OnRowMoved(const SampleCollection&, int from, int to);
    void ListenToRow(MultisampleViewModel& row);
    void ListenToRow(SampleViewModel& row);
    void StopListening(Tarvenel::ComponentModel::BindableBase& row);
    template <class Row> void DetachRow(Row& row)
    {
        StopListening(row);
        row.Dispose();
    }
    void MultisampleOnPropertyChanged(MultisampleViewModel& row, const PropertyChangedEventArgs& e);
    void SampleOnPropertyChanged(SampleViewModel& row, const PropertyChangedEventArgs& e);
    // Index rows whose SampleId lies in [first, last] announce SampleId.
    void AnnounceIndexSampleIds(int first, int last);

    // Created first and destroyed last: every other member may refer to it.
    std::unique_ptr<DataModels::MainDataModel> mainDataModel;
    std::unique_ptr<MetaImageHeaderViewModel> metaImageHeader;
    MultisampleCollection multisamples;
    std::shared_ptr<MultisampleViewModel> selectedMultisample;
    std::shared_ptr<IndexViewModel> selectedIndex;
    SampleCollection samples;
    std::shared_ptr<SampleViewModel> selectedSample;
    StringCollection sampleNames;
    StringCollection audioOutputDeviceNames;
    stdext::tstring currentPath;
    Tools::PairRepairs loadRepairs;
    std::optional<std::chrono::milliseconds> folderLockWait = DefaultFolderLockWait;
    // The pair on disk as it stood when the user last declined to reload it.
    DataModels::PairOnDisk declinedChangeOnDisk;
    // The last CurrentPath that was not empty: where a new document's first save starts looking.
    stdext::tstring lastFolder;
    bool isModified = false;
    std::array<bool, TappingTargetCount> tappingFlags{};
    // The pairs the user unlinked, by their left side's name.
    std::set<stdext::tstring> unlinkedPairs;
    stdext::tstring linkedPairNote;
    int sampleDataMode = 0;
    // The coefficients last accepted in the emphasis-filter window while inserting WAVE files.
    double emphasisFilterCoefficient1 = 0.0;
    double emphasisFilterCoefficient2 = 0.0;
    std::vector<double> insertedSignalToNoiseRatios;

    RelayCommand newCommand;
    RelayCommand openCommand;
    FolderRelayCommand openFolderCommand;
    RelayCommand saveCommand;
    RelayCommand saveAsCommand;
    RelayCommand importCommand;
    ExitConfirmRelayCommand exitConfirmCommand;
    RelayCommand appendMultisampleCommand;
    RelayCommand insertMultisampleCommand;
    RelayCommand copyMultisampleCommand;
    RelayCommand upMultisampleCommand;
    RelayCommand downMultisampleCommand;
    RelayCommand removeMultisampleCommand;
    RelayCommand appendSampleCommand;
    RelayCommand appendFittedSampleCommand;
    RelayCommand insertSampleCommand;
    RelayCommand copySampleCommand;
    RelayCommand upSampleCommand;
    RelayCommand downSampleCommand;
    RelayCommand removeSampleCommand;
    RelayCommand exportSampleCommand;
    RelayCommand showEmphasisFilterImpulseResponseCommand;
    RelayCommand undoCommand;
    RelayCommand redoCommand;
    History::EditHistory history;

    Tarvenel::Windows::Interactivity::ShowMessageBoxRequest showMessageBoxRequest;
    Tarvenel::Windows::Interactivity::ShowOpenFileDialogRequest showOpenFileDialogRequest;
    Tarvenel::Windows::Interactivity::ShowSaveFileDialogRequest showSaveFileDialogRequest;
    ShowFolderBrowserDialogRequest showFolderBrowserDialogRequest;
    ShowImportWindowRequest showImportWindowRequest;
    ShowEmphasisFilterWindowRequest showEmphasisFilterWindowRequest;
    ConfirmRepairedSaveRequest confirmRepairedSaveRequest;
    ResolvePairChangeRequest resolvePairChangeRequest;
    ShowSampleInUseRequest showSampleInUseRequest;
    ShowFitPlanRequest showFitPlanRequest;

    EventToken multisamplesChangedToken;
    EventToken samplesChangedToken;
    // The PropertyChanged subscription of each row in Multisamples and Samples.
    std::map<const Tarvenel::ComponentModel::BindableBase*, EventToken> rowTokens;
    bool isDisposed = false;
};

} // namespace Velmora::Core::ViewModels
