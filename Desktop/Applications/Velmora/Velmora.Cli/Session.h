#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Document.h"
#include "GlobalOptions.h"
#include "Output.h"
#include "PairRecords.h"
#include "Terminal.h"
#include "ViewModels/EditStepScope.h"

namespace Velmora::Cli
{

// Where a command finds its image pair. On the command line each command opens the folder it names, edits
// and saves once at its end, so a command that fails part way saves nothing. Inside the shell every command
// works on the shell's open document, and only the shell's save writes it.
class Session
{
public:
    // For one command on the command line.
    Session(const Terminal& terminal, const GlobalOptions& options);
    // For one line of the shell, on its document: the line's options answer the document's questions
    // until the line is done, and what the line changes is one step of the shell's undo, named by the line.
    Session(const Terminal& terminal, const GlobalOptions& options, Document& shellDocument,
            const std::string& line = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    bool IsShell() const { return shellDocument != nullptr; }
    // The command saves the pair it opens, so it holds the folder's lock alone from reading to saving.
    void SetWriting() { isWriting = true; }
    // The command tells of an interrupted save's leftovers itself, so opening the pair does not warn of them.
    void SetLeftoversTold() { areLeftoversTold = true; }
    const Terminal& GetTerminal() const { return terminal; }
    GlobalOptions& GetOptions() { return options; }
    Output GetOutput() const { return Output(terminal.GetOutput(), options.json); }
    bool IsProgressShown() const { return terminal.IsErrorInteractive() && !options.quiet; }

    // The document of the folder, locked for the command and with a warning when an interrupted save left
    // files there; in the shell the open one, whatever the folder, whose edit step this opens. With the
    // unknown fields enabled the validation check is off before the pair is read, so that a pair whose
    // identifiers only that allows opens again; the switch lasts for this command only.
    Document& Open(const std::string& folder, bool areUnknownFieldsEnabled = false);
    // The records of the folder's pair for a command that only reads them: no sample data is read and no row
    // is made, with the warnings that Open gives; in the shell the open document's.
    PairRecords& OpenRecords(const std::string& folder);
    // The view model without a pair, for what needs only its settings and devices; in the shell the open one.
    Document& OpenWithoutPair();
    // The save history of the pair, for the commands that only read it: no document is made for them. In
    // the shell the open document's.
    Core::History::SaveHistory& OpenSaveHistory();
    // A document without multisamples or samples; in the shell the open one, emptied by NewCommand.
    Document& OpenEmpty();
    // Saves the document the command edited: into the output folder when one is given, else where it was
    // opened. In the shell the edit stays in memory until the shell saves.
    void Commit(const std::string& outputFolder = {});
    // Saves the document into the folder, or where it was opened when none is given.
    void Save(const std::string& folder);

    // A folder or file named on the command line, as the library takes paths.
    static stdext::tstring ToPath(const std::string& argument);

    // Warns on standard error when an interrupted save left files in the folder.
    void WarnOfLeftovers(const stdext::tstring& folder) const;

private:
    Document& RequireDocument();

    const Terminal& terminal;
    GlobalOptions options;
    Document* shellDocument = nullptr;
    const GlobalOptions* shellOptions = nullptr;
    bool wereUnknownFieldsEnabled = false;
    bool isWriting = false;
    bool areLeftoversTold = false;
    std::unique_ptr<Document> ownDocument;
    std::unique_ptr<PairRecords> ownRecords;
    std::shared_ptr<Core::History::SaveHistory> ownHistory;
    std::string line;
    // Open from the first Open of a shell line to the line's end.
    std::optional<Core::ViewModels::EditStepScope> step;
};

} // namespace Velmora::Cli
