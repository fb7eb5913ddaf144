/*
 * Gives a command its document, records and save history, whether it runs alone or as a line in
 * the shell. Alone, the session creates and owns these objects and Commit saves the pair. In the
 * shell it borrows the open document, ignores the folder passed to Open, groups the line's changes
 * into one step and leaves saving to an explicit Save. The destructor ends that step and puts the
 * document's settings back.
 */
#include "Session.h"

#include <filesystem>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "RecoverCommand.h"
#include "SaveHistoryFromOptions.h"

namespace Velmora::Cli
{

Session::Session(const Terminal& terminal, const GlobalOptions& options)
    : terminal(terminal), options(options)
{
}

// The document's options and its unknown-fields setting are noted before the body replaces the
// options, so that the destructor can restore them. The document and its former options must
// outlive this session.
Session::Session(const Terminal& terminal, const GlobalOptions& options, Document& shellDocument,
                 const std::string& line)
    : terminal(terminal), options(options), shellDocument(&shellDocument),
      shellOptions(&shellDocument.GetInteraction().GetOptions()),
      wereUnknownFieldsEnabled(shellDocument.GetViewModel().AreUnknownFieldsEnabled()), line(line)
{
    shellDocument.GetInteraction().SetOptions(this->options);
}

Session::~Session()
{
    // The step ends first, while the line's own options and unknown-fields setting are still in
    // force.
    step.reset();
    if (IsShell())
    {
        shellDocument->GetInteraction().SetOptions(*shellOptions);
        shellDocument->GetViewModel().SetAreUnknownFieldsEnabled(wereUnknownFieldsEnabled);
    }
}

Document& Session::Open(const std::string& folder, bool areUnknownFieldsEnabled)
{
    Document& document = OpenWithoutPair();
    // A second Open on the same line joins the step already begun, so the line stays one step
    // under its own text.
    if (IsShell() && !step)
    {
        step.emplace(document.GetViewModel(), stdext::from_utf8(line));
    }
    // Only ever switched on here: false leaves the setting as it was, which in the shell may
    // already be on.
    if (areUnknownFieldsEnabled)
    {
        document.GetViewModel().SetAreUnknownFieldsEnabled(true);
    }
    if (!IsShell())
    {
        const stdext::tstring path = ToPath(folder);
        document.Open(path, isWriting ? PairLock::Mode::Exclusive : PairLock::Mode::Shared);
        // A save refuses leftovers with a message of its own.
        if (!areLeftoversTold && !isWriting)
        {
            WarnOfLeftovers(path);
        }
    }
    return document;
}

PairRecords& Session::OpenRecords(const std::string& folder)
{
    if (IsShell())
    {
        // Replaces the records of an earlier call, so a reference returned before is no longer
        // valid.
        ownRecords = std::make_unique<PairRecords>(*shellDocument);
        return *ownRecords;
    }
    const stdext::tstring path = ToPath(folder);
    ownRecords = std::make_unique<PairRecords>(terminal, path);
    if (!areLeftoversTold)
    {
        WarnOfLeftovers(path);
    }
    return *ownRecords;
}

Document& Session::OpenWithoutPair()
{
    if (IsShell())
    {
        return *shellDocument;
    }
    // A new document replaces the one from an earlier call and invalidates references to it. The
    // two settings below are made before Open loads a pair.
    ownDocument = std::make_unique<Document>(terminal, options);
    // One command saves once at its end: there is nothing to undo, so the history keeps no copies, and the
    // sample data is read only if the command needs it.
    ownDocument->GetViewModel().SetHistoryMemoryLimit(0);
    ownDocument->GetViewModel().GetMainDataModel().SetDefersSampleData(true);
    return *ownDocument;
}

Core::History::SaveHistory& Session::OpenSaveHistory()
{
    if (IsShell())
    {
        return shellDocument->GetSaveHistory();
    }
    ownHistory = MakeSaveHistory(options);
    return *ownHistory;
}

Document& Session::OpenEmpty()
{
    if (IsShell())
    {
        // In the shell the open document is emptied through its own New command rather than
        // replaced, as the shell goes on using it.
        shellDocument->GetViewModel().GetNewCommand().Execute({});
    }
    return OpenWithoutPair();
}

void Session::Commit(const std::string& outputFolder)
{
    if (!IsShell())
    {
        Save(outputFolder);
    }
}

void Session::Save(const std::string& outputFolder)
{
    Document& document = RequireDocument();
    // An empty argument means the folder the document came from; a document made by OpenEmpty may
    // have none, which is refused below.
    const stdext::tstring folder = outputFolder.empty() ? document.GetFolder() : ToPath(outputFolder);
    if (folder.empty())
    {
        throw CommandError::Usage(L"no folder to save in");
    }
    // A new pair may go into a folder that does not exist yet.
    std::filesystem::create_directories(std::filesystem::u8path(stdext::to_utf8(folder)));
    document.Save(folder);
}

void Session::WarnOfLeftovers(const stdext::tstring& folder) const
{
    const Core::Tools::SaveLeftovers leftovers(folder);
    if (!leftovers.IsClean())
    {
        // Goes to the error stream, so that the command's regular output, JSON included, is not
        // mixed with the warning.
        terminal.GetErrors() << ErrorReport::FormatLine(L"warning: an interrupted save left " +
                                                            leftovers.ListFileNames() + L" in " + folder +
                                                            L": " + leftovers.Describe() +
                                                            RecoverCommand::Advice(leftovers, folder),
                                                        {})
                             << '\n';
    }
}

Document& Session::RequireDocument()
{
    if (IsShell())
    {
        return *shellDocument;
    }
    if (!ownDocument)
    {
        throw CommandError::Failure(L"no image pair is open");
    }
    return *ownDocument;
}

stdext::tstring Session::ToPath(const std::string& argument)
{
    std::string path = argument;
    // Trailing slashes go, but a single character is kept: "out//" becomes "out", while "/" stays
    // the root and an empty argument stays empty.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return stdext::from_utf8(path);
}

} // namespace Velmora::Cli
