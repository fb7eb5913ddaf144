/*
 * Stands in for the dialogs of the main window by subscribing to the view model's requests and
 * writing an answer into each request's context. A command sets the folder, files or window
 * answers beforehand; the handlers read them when a request is raised. What was declined, found or
 * noted piles up in the members until ForgetAnswers, so it can be read after the work is done.
 */
#include "TerminalInteraction.h"

#include <cctype>

#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{
namespace
{

using Tarvenel::Windows::Interactivity::MessageBoxButton;

std::string Lowercase(std::string text)
{
    for (char& c : text)
    {
        // The cast matters because tolower is undefined for a negative char, which a byte of a
        // UTF-8 answer can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

TerminalInteraction::TerminalInteraction(MainWindowViewModel& viewModel, const Terminal& terminal,
                                         const GlobalOptions& options)
    : terminal(terminal), options(&options)
{
    // The handlers capture this and look at the members only when a request comes, so answers set
    // after construction count.
    Answer(viewModel.GetShowMessageBoxRequest(), [this](auto& context) { OnMessageBox(context); });
    Answer(viewModel.GetShowFolderBrowserDialogRequest(),
           [this](auto& context)
           {
               context.SetSelectedPath(folder);
               // No folder set means the dialog was cancelled; the two file dialogs below follow
               // the same rule.
               context.SetConfirmed(!folder.empty());
           });
    Answer(viewModel.GetShowOpenFileDialogRequest(),
           [this](auto& context)
           {
               context.SetFileNames(filesToOpen);
               context.SetConfirmed(!filesToOpen.empty());
           });
    Answer(viewModel.GetShowSaveFileDialogRequest(),
           [this](auto& context)
           {
               context.SetFileName(fileToSave);
               context.SetConfirmed(!fileToSave.empty());
           });
    // Without an answer set, this window is confirmed as it stands, while the import window below
    // is declined.
    Answer(viewModel.GetShowEmphasisFilterWindowRequest(), [this](auto& context)
           { context.SetConfirmed(!emphasisFilterAnswer || emphasisFilterAnswer(*context.GetViewModel())); });
    Answer(viewModel.GetShowImportWindowRequest(), [this](auto& context)
           { context.SetConfirmed(importAnswer && importAnswer(*context.GetViewModel())); });
    Answer(viewModel.GetConfirmRepairedSaveRequest(),
           [this](auto& context)
           {
               // The member is meant, not the constructor's parameter of the same name, so that
               // after SetOptions the current line's --repair decides.
               context.SetConfirmed(this->options->repair);
               isRepairedSaveDeclined = !this->options->repair;
           });
    // Only notes that the request came and leaves its context untouched.
    Answer(viewModel.GetResolvePairChangeRequest(), [this](auto&) { isChangeOnDiskFound = true; });
}

TerminalInteraction::~TerminalInteraction()
{
    // Each stored function refers to a request inside the view model, which therefore must still
    // exist here.
    for (const auto& unsubscribe : unsubscribers)
    {
        unsubscribe();
    }
}

template <class Request, class Handler> void TerminalInteraction::Answer(Request& request, Handler handler)
{
    const auto token = request.Raised().Subscribe(std::move(handler));
    unsubscribers.push_back([&request, token] { request.Raised().Unsubscribe(token); });
}

void TerminalInteraction::ForgetAnswers()
{
    // Clears the outcomes only; the folder, the files and the overwrite expectation stay as set.
    isOverwriteDeclined = false;
    isRepairedSaveDeclined = false;
    isChangeOnDiskFound = false;
    notes.clear();
}

void TerminalInteraction::OnMessageBox(MessageBoxContext& context)
{
    MessageBoxResult result = MessageBoxResult::OK;
    switch (context.GetButton())
    {
    case MessageBoxButton::YesNo:
        result = AnswerYesNo(context);
        // One refusal sticks: a later yes does not clear it, only ForgetAnswers does.
        isOverwriteDeclined = isOverwriteDeclined || result == MessageBoxResult::No;
        break;
    case MessageBoxButton::YesNoCancel:
        result = AnswerYesNoCancel(context);
        break;
    default:
        // Nothing is printed here; the text is kept for GetNotes and the box counts as answered
        // with OK.
        notes.push_back(context.GetMessage());
        break;
    }
    context.SetResult(result);
    // No still counts as confirmed, since the box was answered; the result tells it apart from
    // Yes.
    context.SetConfirmed(result != MessageBoxResult::Cancel);
}

// The only yes-or-no question is whether to overwrite a pair: writing back the pair a command opened is what
// the command is for, so only a pair in another folder is asked about.
TerminalInteraction::MessageBoxResult TerminalInteraction::AnswerYesNo(const MessageBoxContext& context)
{
    if (options->yes || isOverwriteExpected)
    {
        return MessageBoxResult::Yes;
    }
    return terminal.IsInputInteractive() ? Ask(context, false) : MessageBoxResult::No;
}

TerminalInteraction::MessageBoxResult TerminalInteraction::AnswerYesNoCancel(const MessageBoxContext& context)
{
    if (options->yes)
    {
        return MessageBoxResult::Yes;
    }
    // With nobody to ask, the answer is No and not Cancel, so OnMessageBox still marks the request
    // as confirmed.
    return terminal.IsInputInteractive() ? Ask(context, true) : MessageBoxResult::No;
}

TerminalInteraction::MessageBoxResult TerminalInteraction::Ask(const MessageBoxContext& context,
                                                               bool offersCancel) const
{
    // The message is one line, as an error's description is.
    const std::wstring& title = context.GetTitle();
    // A title "Replace?" is followed by a blank and the message, a title "Replace" by a colon and
    // the message.
    const bool endsInQuestion = !title.empty() && title.back() == L'?';
    const std::string message =
        ErrorReport::FormatLine(title + (endsInQuestion ? L" " : L": ") + context.GetMessage(), {});
    const std::string question = message + (offersCancel ? " [y/n/c]" : " [y/n]");
    // Any other answer, an empty line included, asks again; "c" does too where cancelling is not
    // offered.
    for (;;)
    {
        const auto answer = terminal.Ask(question);
        if (!answer)
        {
            // The end of the input must leave the loop, as asking again would never get an answer.
            return offersCancel ? MessageBoxResult::Cancel : MessageBoxResult::No;
        }
        const std::string word = Lowercase(*answer);
        if (word == "y" || word == "yes")
        {
            return MessageBoxResult::Yes;
        }
        if (word == "n" || word == "no")
        {
            return MessageBoxResult::No;
        }
        if (offersCancel && (word == "c" || word == "cancel"))
        {
            return MessageBoxResult::Cancel;
        }
    }
}

} // namespace Velmora::Cli
