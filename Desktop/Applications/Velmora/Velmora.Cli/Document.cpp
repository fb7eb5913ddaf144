/*
 * Carries one image pair through locking, loading, editing and saving on behalf of the shell's
 * commands. Open takes the folder lock and runs the view model's open command, edits reach the
 * rows through the Get and Select methods, and Save locks its target, refuses leftovers and runs a
 * save command. The terminal interaction answers the view model's dialogs, so it is told the
 * folder before a command runs and asked afterwards what was declined. The folder field changes
 * only once a load or save has returned.
 */
#include "Document.h"

#include <any>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "RecoverCommand.h"
#include "SaveHistoryFromOptions.h"
#include "Tools/SaveLeftovers.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{
namespace
{

// The number is checked before the list is indexed, so callers need no check of their own; kind is
// how the refusal names the row.
template <class Collection>
const typename Collection::const_iterator::value_type& RowAt(const Collection& rows, int number,
                                                             const std::wstring& kind)
{
    CommandError::RequireRow(number, rows.GetCount(), kind);
    return rows[number];
}

// Compares the folders the paths lead to, so "pairs" and "./pairs" match. Given an error code,
// equivalent returns false instead of throwing when a folder does not exist yet; the text
// comparison then still matches equal spellings. An empty second path stands for no folder and
// matches nothing.
bool IsSameFolder(const stdext::tstring& first, const stdext::tstring& second)
{
    std::error_code error;
    const bool isSame = std::filesystem::equivalent(std::filesystem::u8path(stdext::to_utf8(first)),
                                                    std::filesystem::u8path(stdext::to_utf8(second)), error);
    return isSame || (!second.empty() && first == second);
}

// The save refuses to start while a backup or the record of an interrupted save is left, as they may hold
// the only good copy of a pair; the library's "The file exists." would not tell which file or what to do.
void RequireNoBackupsLeft(const stdext::tstring& path)
{
    const Core::Tools::SaveLeftovers leftovers(path);
    if (leftovers.IsSaveRefused())
    {
        throw CommandError::Failure(L"nothing was saved: an interrupted save left " +
                                    leftovers.ListFileNames() + L" in " + path + L": " +
                                    leftovers.Describe() + RecoverCommand::Advice(leftovers, path));
    }
}

} // namespace

// The members are built in the order the header declares them, and the interaction binds to the
// view model, which must exist by then. The save history is shared with the data model, so both
// use one object.
Document::Document(const Terminal& terminal, const GlobalOptions& options)
    : terminal(terminal), lock(terminal),
      viewModel(std::make_unique<MainWindowViewModel>(
          Orbilex::Multimedia::AudioBackend::Named(options.audioBackend))),
      interaction(std::make_unique<TerminalInteraction>(*viewModel, terminal, options)),
      saveHistory(MakeSaveHistory(options))
{
    viewModel->GetMainDataModel().SetSaveHistory(saveHistory);
    // The lock is held here from reading the pair to saving it.
    viewModel->SetFolderLockWait(std::nullopt);
}

Document::~Document()
{
    // The interaction refers to the view model and so goes first. The lock is declared ahead of
    // both and is destroyed after them, which keeps the folder locked while the view model is
    // disposed.
    interaction.reset();
    viewModel->Dispose();
}

void Document::Open(const stdext::tstring& path, PairLock::Mode mode)
{
    // The lock comes before the read, so a refused lock leaves the document as it was. The
    // interaction needs the folder next, as the open command asks it for one.
    lock.Take(path, mode);
    interaction->SetFolder(path);
    viewModel->GetOpenCommand().Execute({});
    // The image as loaded is the baseline against which later compaction losses are found.
    compactionLoss.Remember(viewModel->GetMainDataModel().GetSampleImage());
    folder = path;
    WarnOfRepairs(terminal, viewModel->GetLoadRepairs());
}

void Document::PutBack(const stdext::tstring& source, const stdext::tstring& path)
{
    // Held to the end of the method; null when the document's own lock already covers the folder.
    const std::unique_ptr<PairLock> saveLock = LockForSaving(path);
    RequireNoBackupsLeft(path);
    // The source is read into an image of its own, so an exception while loading leaves the
    // model's pair untouched.
    Core::DataModels::SampleImage pair;
    pair.Load(source);
    auto& model = viewModel->GetMainDataModel();
    model.Adopt(pair);
    model.Save(path);
    folder = path;
}

void Document::WarnOfRepairs(const Terminal& terminal, const Core::Tools::PairRepairs& repairs)
{
    for (const stdext::tstring& repair : repairs.GetRepairs())
    {
        terminal.GetErrors() << ErrorReport::FormatLine(L"warning: " + repair, {}) << '\n';
    }
}

std::unique_ptr<PairLock> Document::LockForSaving(const stdext::tstring& path)
{
    // A document opened shared on folder A and saved to A has its own lock made exclusive, and the
    // caller gets null. Saved to B, it gets a second lock that ends with the caller's scope, while
    // A stays locked.
    if (lock.IsOn(path))
    {
        lock.Take(path, PairLock::Mode::Exclusive);
        return nullptr;
    }
    auto saveLock = std::make_unique<PairLock>(terminal);
    saveLock->Take(path, PairLock::Mode::Exclusive);
    return saveLock;
}

void Document::Save(const stdext::tstring& path)
{
    const std::unique_ptr<PairLock> saveLock = LockForSaving(path);
    RequireNoBackupsLeft(path);
    interaction->SetFolder(path);
    // Saving back to where the pair came from is what the user asked for, so only another folder
    // raises the overwrite question.
    interaction->SetOverwriteExpected(IsSameFolder(path, folder));
    // The three checks after the command must see the answers given in this save, not those of an
    // earlier one.
    interaction->ForgetAnswers();
    ReportCompactionLoss();
    // Into the document's own folder the pair goes as Save writes it; anywhere else through Save As's
    // folder dialog and overwrite question, which the interaction answers.
    const bool isOwnFolder = IsSameFolder(path, viewModel->GetCurrentPath());
    (isOwnFolder ? viewModel->GetSaveCommand() : viewModel->GetSaveAsCommand()).Execute({});
    // The command returns no result, so a save that was turned down is known only from what the
    // interaction recorded. Each refusal throws before the baseline and folder below are updated.
    if (interaction->WasRepairedSaveDeclined())
    {
        throw CommandError::Failure(
            L"nothing was saved: the pair in " + path +
            L" was read with repairs (the warnings name them); --repair saves over it");
    }
    if (interaction->WasChangeOnDiskFound())
    {
        throw CommandError::Failure(L"nothing was saved: another program changed the pair in " + path +
                                    L" since it was read (run the command again)");
    }
    if (interaction->WasOverwriteDeclined())
    {
        throw CommandError::Failure(L"nothing was saved: \"META.IMG\" and \"SAMPLE.IMG\" already exist in " +
                                    path + L" (--yes overwrites them)");
    }
    // With a new baseline, points dropped by this save are not reported again at the next.
    compactionLoss.Remember(viewModel->GetMainDataModel().GetSampleImage());
    folder = path;
}

void Document::Compact()
{
    ReportCompactionLoss();
    viewModel->OptimizeSamples();
    // A Save that follows compares with the compacted image and does not list the same losses
    // twice.
    compactionLoss.Remember(viewModel->GetMainDataModel().GetSampleImage());
}

// Told before the compaction, as a failing save must not hide that its edit would have cost sound; the old
// pair stays in the save history either way.
void Document::ReportCompactionLoss() const
{
    for (const auto& loss : compactionLoss.Find(viewModel->GetMainDataModel().GetSampleImage()))
    {
        char seconds[32];
        // Three decimals show milliseconds: 240 points at 48000 Hz print as 0.005.
        std::snprintf(seconds, sizeof seconds, "%.3f", loss.seconds);
        terminal.GetErrors() << "velmora: sample " << loss.sampleNumber << " "
                             << stdext::to_utf8(Core::ViewModels::TrimName(loss.name))
                             << ": the compaction drops " << loss.points << " points (" << seconds
                             << " s) outside its start and end\n";
    }
}

bool Document::ConfirmClose()
{
    // Only a modified pair can lead to a save here, so closing an unchanged one takes no further
    // lock.
    const std::unique_ptr<PairLock> saveLock = viewModel->IsModified() ? LockForSaving(folder) : nullptr;
    interaction->SetFolder(folder);
    interaction->SetOverwriteExpected(true);
    Tarvenel::ComponentModel::CancelEventArgs closing;
    // The command receives a pointer to the arguments, so a cancel it sets is visible here when it
    // returns.
    viewModel->GetExitConfirmCommand().Execute(std::any(&closing));
    return !closing.GetCancel();
}

Document::MultisampleViewModel& Document::GetMultisample(int number)
{
    return *RowAt(viewModel->GetMultisamples(), number, L"multisample");
}

Document::SampleViewModel& Document::GetSample(int number)
{
    return *RowAt(viewModel->GetSamples(), number, L"sample");
}

Core::ViewModels::PairedSampleEdit Document::GetPair(int number)
{
    // Looking the sample up first gives a number without a row the usual refusal, before any
    // partner is sought.
    const SampleViewModel& sample = GetSample(number);
    auto pair = Core::ViewModels::PairedSampleEdit::Of(*viewModel, number);
    if (!pair)
    {
        throw CommandError::Failure(L"sample " + std::to_wstring(number) + L" (" + sample.GetName() +
                                    L") has no other side: --pair takes a NAME-L or NAME-R sample whose "
                                    L"partner is in the pair");
    }
    return *pair;
}

Document::MultisampleViewModel& Document::SelectMultisample(int number)
{
    viewModel->SetSelectedMultisample(RowAt(viewModel->GetMultisamples(), number, L"multisample"));
    return *viewModel->GetSelectedMultisample();
}

Document::IndexViewModel& Document::SelectIndex(int multisampleNumber, int indexNumber)
{
    // The zone selection belongs to its multisample, so that row is selected first; its commands
    // then act on the zone. A bad zone number is refused as, for example, "multisample 3: zone".
    MultisampleViewModel& multisample = SelectMultisample(multisampleNumber);
    multisample.SetSelectedIndex(RowAt(multisample.GetIndices(), indexNumber,
                                       L"multisample " + std::to_wstring(multisampleNumber) + L": zone"));
    return *multisample.GetSelectedIndex();
}

Document::SampleViewModel& Document::SelectSample(int number)
{
    viewModel->SetSelectedSample(RowAt(viewModel->GetSamples(), number, L"sample"));
    return *viewModel->GetSelectedSample();
}

void Document::Execute(Tarvenel::Windows::Input::ICommand& command, const std::wstring& refusal)
{
    // Asking first turns a command that cannot run into an error the user sees, with the caller's
    // reason.
    if (!command.CanExecute({}))
    {
        throw CommandError::Failure(refusal);
    }
    command.Execute({});
}

} // namespace Velmora::Cli
