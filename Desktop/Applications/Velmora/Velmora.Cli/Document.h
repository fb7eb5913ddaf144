#pragma once

#include <memory>
#include <string>

#include "GlobalOptions.h"
#include "History/SaveHistory.h"
#include "Orbilex/Core/tstring.h"
#include "PairLock.h"
#include "Terminal.h"
#include "TerminalInteraction.h"
#include "Tools/CompactionLoss.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{
class MultisampleViewModel;
class IndexViewModel;
class SampleViewModel;
class PairedSampleEdit;
} // namespace Velmora::Core::ViewModels

namespace Velmora::Cli
{

// One open image pair as the shell holds it: the main window view model and the answers to its requests.
// Every edit goes through the view model: the pair is opened with OpenCommand and written with SaveCommand
// into its own folder, or with SaveAsCommand, whose folder dialog is answered with the folder the command
// names.
//
// The document holds the lock on the folder it opened until it ends; a save into another folder locks that
// one for the save alone.
//
// Lifecycle: the interaction goes before the view model, which is disposed last.
class Document
{
public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;
    using MultisampleViewModel = Core::ViewModels::MultisampleViewModel;
    using IndexViewModel = Core::ViewModels::IndexViewModel;
    using SampleViewModel = Core::ViewModels::SampleViewModel;

    Document(const Terminal& terminal, const GlobalOptions& options);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    MainWindowViewModel& GetViewModel() { return *viewModel; }
    TerminalInteraction& GetInteraction() { return *interaction; }

    // Locks the folder in the mode (shared for a command that only reads), reads the pair in it, and warns on
    // standard error of each repair its load made.
    void Open(const stdext::tstring& folder, PairLock::Mode mode);
    // Puts the pair in source into the folder as it is, records and data byte for byte, through the data
    // model's safe save: no compaction, no question. The pair is then the data model's, not yet the rows':
    // for a command that ends with it.
    void PutBack(const stdext::tstring& source, const stdext::tstring& folder);
    // Writes the pair into the folder; refuses (nothing written) when the overwrite question was answered no,
    // or when the folder holds the pair read with repairs and the command did not say --repair. The samples
    // whose trimmed points the save's compaction drops are listed on standard error.
    void Save(const stdext::tstring& folder);
    // Closes the gaps in the sample data, listing the samples that lose points as a save does.
    void Compact();
    // Keeps the pair that each save replaces; the history commands ask it about the pair.
    Core::History::SaveHistory& GetSaveHistory() { return *saveHistory; }
    // The closing window's modification check, which may save into the folder the pair came from; false
    // when the user chose to stay.
    bool ConfirmClose();
    // The folder the pair was opened from or last saved to.
    const stdext::tstring& GetFolder() const { return folder; }

    // Selects the row as a user would click it, so that the view model's commands act on it. A row that
    // does not exist is refused.
    MultisampleViewModel& SelectMultisample(int number);
    IndexViewModel& SelectIndex(int multisampleNumber, int indexNumber);
    SampleViewModel& SelectSample(int number);
    MultisampleViewModel& GetMultisample(int number);
    SampleViewModel& GetSample(int number);
    // The sample with its other side, for --pair; a sample without one is refused.
    Core::ViewModels::PairedSampleEdit GetPair(int number);

    // Runs a command, refusing one that cannot run now with the reason given.
    static void Execute(Tarvenel::Windows::Input::ICommand& command, const std::wstring& refusal);
    // One warning on standard error for each repair a load made.
    static void WarnOfRepairs(const Terminal& terminal, const Core::Tools::PairRepairs& repairs);

private:
    // The lock a save into the folder needs: the document's own, made exclusive, when it is on that folder,
    // else one for the save alone.
    std::unique_ptr<PairLock> LockForSaving(const stdext::tstring& path);
    void ReportCompactionLoss() const;

    const Terminal& terminal;
    PairLock lock;
    std::unique_ptr<MainWindowViewModel> viewModel;
    std::unique_ptr<TerminalInteraction> interaction;
    std::shared_ptr<Core::History::SaveHistory> saveHistory;
    Core::Tools::CompactionLoss compactionLoss;
    stdext::tstring folder;
};

} // namespace Velmora::Cli
