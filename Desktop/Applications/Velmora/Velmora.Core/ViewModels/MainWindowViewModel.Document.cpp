/*
 * Runs the document commands: new, open, save, save as and the check on exit. New, open and exit
 * first pass through RunModificationCheck, whose false result stops them, and which may itself
 * save. Both kinds of save meet in WriteDocument, which asks its questions and takes a lock before
 * it changes or writes anything. Opening reads into a separate image and swaps it in once it is
 * complete. The current path, the load repairs and the modified flag are shared by these paths,
 * and they are updated only after the load or save has succeeded.
 */
#include "ViewModels/MainWindowViewModel.h"

#include <string>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/FileSystem.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/RowRemoval.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/SoundImage.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using DataModels::SampleImage;
using Tarvenel::Windows::Interactivity::MessageBoxButton;
using Tarvenel::Windows::Interactivity::MessageBoxResult;

constexpr std::wstring_view SaveFolderTitle = L"Select a folder to save \"META.IMG\" and \"SAMPLE.IMG\" in.";
constexpr std::wstring_view OverwriteTitle = L"Confirm";
constexpr std::wstring_view OverwriteMessage =
    L"\"META.IMG\" and \"SAMPLE.IMG\" already exist. Do you want to overwrite these?";
constexpr std::wstring_view SaveChangesTitle = L"Save changes?";
constexpr std::wstring_view SaveChangesMessage = L"The data has been modified. Would you like to save it?";
constexpr std::wstring_view TopKeysOutOfOrderMessage =
    L"\nIndex top keys are out of order.  All keys must be specified in ascending order.";

bool EndsWithSeparator(const stdext::tstring& path)
{
    return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

// The name is simply appended, so the folder must already end with a separator.
bool IsFileAt(const stdext::tstring& folder, std::wstring_view fileName)
{
    return Orbilex::Core::FileSystem::IsRegularFile(folder + stdext::tstring(fileName));
}

} // namespace

void MainWindowViewModel::NewCommandOnExecute()
{
    ConvertErrors(
        [this]
        {
            if (RunModificationCheck())
            {
                // The selections are cleared before the reset removes the rows they refer to.
                ClearSelections();
                ResetDocument();
            }
        });
}

void MainWindowViewModel::OpenCommandOnExecute()
{
    ConvertErrors(
        [this]
        {
            // Asked before the folder dialog, so unsaved changes are dealt with before the user
            // picks the next document.
            if (!RunModificationCheck())
            {
                return;
            }
            const std::optional<stdext::tstring> folder = AskForFolder(ImageFolderTitle);
            if (folder)
            {
                ReplaceDocument(*folder);
            }
        });
}

void MainWindowViewModel::OpenFolderCommandOnExecute(const stdext::tstring& folder)
{
    ConvertErrors(
        [&]
        {
            if (RunModificationCheck())
            {
                ReplaceDocument(folder);
            }
        });
}

void MainWindowViewModel::SaveCommandOnExecute()
{
    ConvertErrors([this] { RunSaveProcedure(); });
}

void MainWindowViewModel::SaveAsCommandOnExecute()
{
    ConvertErrors([this] { RunSaveAsProcedure(); });
}

void MainWindowViewModel::ExitConfirmCommandOnExecute(Tarvenel::ComponentModel::CancelEventArgs* e)
{
    // Without an event argument a local one takes its place, so the rest needs no null checks.
    Tarvenel::ComponentModel::CancelEventArgs ignored;
    Tarvenel::ComponentModel::CancelEventArgs& closing = e ? *e : ignored;
    // The window stays open until the check lets it go, so a save that fails on the way out loses nothing.
    const bool wasCancelled = closing.GetCancel();
    closing.SetCancel(true);
    if (RunModificationCheck())
    {
        // Puts back the value from before the call instead of plain false, so a cancellation made
        // by someone else still holds.
        closing.SetCancel(wasCancelled);
        SetIsSamplePlaybackEnabled(false);
    }
}

std::optional<stdext::tstring> MainWindowViewModel::AskForFolder(std::wstring_view title)
{
    ShowFolderBrowserDialogRequestConfirmation context;
    context.SetTitle(stdext::tstring(title));
    // The dialog starts at the document's own folder, or at the last one used when the document
    // has none yet.
    context.SetSelectedPath(currentPath.empty() ? lastFolder : currentPath);
    // The answer is read as soon as Raise returns, so whoever handles the request must fill in the
    // context before returning.
    showFolderBrowserDialogRequest.Raise(context);
    if (!context.GetConfirmed())
    {
        return std::nullopt;
    }
    return context.GetSelectedPath();
}

void MainWindowViewModel::ReplaceDocument(const stdext::tstring& folder)
{
    ClearSelections();
    try
    {
        // ConvertErrors sits inside the try so that the catch gets its converted exception, to
        // which ForOpen adds the folder.
        ConvertErrors([&] { LoadDocument(folder); });
    }
    catch (const PairErrorContext::PresentationComException& e)
    {
        throw PairErrorContext::ForOpen(folder, e);
    }
}

bool MainWindowViewModel::RunSaveProcedure()
{
    // An empty path marks a document that has no folder yet, so a plain save has to ask for one.
    if (currentPath.empty())
    {
        return RunSaveAsProcedure();
    }
    // Saving back to the document's own folder does not ask about overwriting.
    return WriteDocumentNamingErrors(currentPath, false);
}

bool MainWindowViewModel::RunSaveAsProcedure()
{
    std::optional<stdext::tstring> folder = AskForFolder(SaveFolderTitle);
    if (!folder)
    {
        // The false travels up through RunModificationCheck, so cancelling this dialog also stops
        // the new, open or exit that led to the save.
        return false;
    }
    // File names are appended directly, so "/songs" must become "/songs/". An empty path is left
    // alone, because a separator would turn it into the root folder.
    if (!folder->empty() && !EndsWithSeparator(*folder))
    {
        *folder += L'/';
    }
    return WriteDocumentNamingErrors(*folder, true);
}

bool MainWindowViewModel::WriteDocumentNamingErrors(const stdext::tstring& folder, bool asksBeforeOverwriting)
{
    try
    {
        return ConvertErrors([&] { return WriteDocument(folder, asksBeforeOverwriting); });
    }
    catch (const PairErrorContext::PresentationComException& e)
    {
        throw PairErrorContext::ForSave(*this, folder, e);
    }
}

bool MainWindowViewModel::WriteDocument(const stdext::tstring& folder, bool asksBeforeOverwriting)
{
    // Kept in a variable because the answer is needed twice: for the question now, and after the
    // save to clear the repairs.
    const bool isOverRepairs = loadRepairs.IsOver(folder);
    if (isOverRepairs && !ConfirmRepairedSave())
    {
        return false;
    }
    // The order of the conditions matters: the question appears only when it was requested and at
    // least one of the two files exists.
    if (asksBeforeOverwriting &&
        (IsFileAt(folder, SampleImage::MetaImageFileName) || IsFileAt(folder, SampleImage::SampleImageFileName)) &&
        AskYesNo(OverwriteTitle, OverwriteMessage) == MessageBoxResult::No)
    {
        return false;
    }
    // Lives until the method returns, so whatever lock it receives is held through the whole save.
    std::unique_ptr<Orbilex::Core::FolderLock> saveLock;
    // A value here is the final result of the save and ends it; no value means that writing can go
    // on.
    if (const std::optional<bool> resolved = LockForWriting(folder, saveLock))
    {
        return *resolved;
    }
    // Comes after all the questions, so a save that is declined leaves the samples as they were.
    OptimizeSamples();
    // All multisamples are checked before Save, so a failed check writes no file, and its message
    // names the multisample at fault.
    for (int number = 0; number < multisamples.GetCount(); ++number)
    {
        ConvertErrors(L"Multisample: " + multisamples[number]->GetName() +
                          stdext::tstring(TopKeysOutOfOrderMessage),
                      [this, number] { mainDataModel->CheckIndices(number); });
    }
    mainDataModel->Save(folder);
    if (isOverRepairs)
    {
        SetLoadRepairs({});
    }
    SetCurrentPath(folder);
    // A Save that throws never gets here, so the document still counts as modified and keeps its
    // old path.
    SetIsModified(false);
    return true;
}

// Tells the caller whether it may drop the current document. After a Yes that depends on the save:
// if the user backs out of it, the answer is false and the document stays.
bool MainWindowViewModel::RunModificationCheck()
{
    if (!isModified)
    {
        return true;
    }
    ShowMessageBoxRequestConfirmation context;
    context.SetTitle(stdext::tstring(SaveChangesTitle));
    context.SetMessage(stdext::tstring(SaveChangesMessage));
    context.SetButton(MessageBoxButton::YesNoCancel);
    showMessageBoxRequest.Raise(context);
    switch (context.GetResult())
    {
    case MessageBoxResult::Cancel:
        return false;
    case MessageBoxResult::Yes:
        return RunSaveProcedure();
    // No lands here, as does any other result: the changes are given up.
    default:
        return true;
    }
}

MessageBoxResult MainWindowViewModel::AskYesNo(std::wstring_view title, std::wstring_view message)
{
    ShowMessageBoxRequestConfirmation context;
    context.SetTitle(stdext::tstring(title));
    context.SetMessage(stdext::tstring(message));
    context.SetButton(MessageBoxButton::YesNo);
    showMessageBoxRequest.Raise(context);
    return context.GetResult();
}

void MainWindowViewModel::ClearSelections()
{
    SetSelectedMultisample(nullptr);
    SetSelectedIndex(nullptr);
    SetSelectedSample(nullptr);
}

void MainWindowViewModel::ResetDocument()
{
    mainDataModel->Clear();
    RemoveAllRows();
    AnnounceHeaderFields();
    SetLoadRepairs({});
    // A new document has no folder yet: its first save asks where it goes.
    SetCurrentPath({});
    StartHistory();
    // Last, so the new document starts out unmodified whatever the steps above did to the flag.
    SetIsModified(false);
}

void MainWindowViewModel::LoadDocument(const stdext::tstring& folder)
{
    // Loading clears an image first, so the pair is read and checked on the side and taken over only
    // when it is sound: a pair that cannot be read, or whose records contradict each other, leaves all
    // as it was.
    SampleImage candidate;
    LoadSoundImage(candidate, folder, UnopenableImageMessage, mainDataModel->DefersSampleData());
    // The header is read before Adopt, which takes the candidate by a reference it can change.
    // Everything that may reject the pair should stay above that call.
    Tools::PairRepairs repairs(folder, candidate.GetMetaImageHeader());
    mainDataModel->Adopt(candidate);
    RebuildRows();
    StartHistory();
    SetCurrentPath(folder);
    SetLoadRepairs(std::move(repairs));
    SetIsModified(false);
}

// Multisample rows first: once their index rows are gone, a removed sample row has no SampleId to announce.
void MainWindowViewModel::RemoveAllRows()
{
    RemoveEveryRow(multisamples);
    RemoveEveryRow(samples);
}

void MainWindowViewModel::AppendMissingMultisampleRows()
{
    const auto count = static_cast<int>(mainDataModel->GetMultisamples().size());
    std::vector<std::shared_ptr<MultisampleViewModel>> rows;
    // Starts at the first position without a row: with 3 rows and 5 multisamples it creates rows 3
    // and 4. When none are missing, the list stays empty.
    for (int position = multisamples.GetCount(); position < count; ++position)
    {
        rows.push_back(CreateMultisampleRow(position));
    }
    // One insertion, so that a view takes the rows in at once.
    multisamples.InsertRange(multisamples.GetCount(), std::move(rows));
}

void MainWindowViewModel::AnnounceHeaderFields()
{
    // The model was changed directly and not through these properties' setters, so views are told
    // by name to read the values again.
    RaisePropertyChanged(L"ActualSampleDataSize");
    for (const std::wstring_view name : {L"MakerId", L"FormatId", L"Unknown1", L"Unknown2"})
    {
        metaImageHeader->RaisePropertyChanged(name);
    }
}

} // namespace Velmora::Core::ViewModels
