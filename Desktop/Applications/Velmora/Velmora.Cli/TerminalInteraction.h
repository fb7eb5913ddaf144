#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GlobalOptions.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Interactivity/MessageBoxResult.h"
#include "Terminal.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{
class EmphasisFilterWindowViewModel;
class ImportWindowViewModel;
} // namespace Velmora::Core::ViewModels

namespace Velmora::Cli
{

// Answers the main window view model's requests as a desktop shell's dialogs would, from what the command
// line gave: the folder dialogs with the command's folder (never the folder the view model proposes), the
// file dialogs with the command's files, the emphasis-filter and import windows through the command's own
// answers. The overwrite question is answered yes for a save into the folder that was opened; other
// questions are asked on a terminal, and otherwise answered no. --yes answers yes to all of them; a save over
// a pair read with repairs goes ahead only with --repair.
//
// Lifecycle: made after the view model and gone before it; it unsubscribes on destruction.
class TerminalInteraction
{
public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;
    using MessageBoxResult = Tarvenel::Windows::Interactivity::MessageBoxResult;
    // Each returns whether the window was confirmed.
    using EmphasisFilterAnswer = std::function<bool(Core::ViewModels::EmphasisFilterWindowViewModel&)>;
    using ImportAnswer = std::function<bool(Core::ViewModels::ImportWindowViewModel&)>;

    TerminalInteraction(MainWindowViewModel& viewModel, const Terminal& terminal,
                        const GlobalOptions& options);
    TerminalInteraction(const TerminalInteraction&) = delete;
    TerminalInteraction& operator=(const TerminalInteraction&) = delete;
    ~TerminalInteraction();

    // The options of the command being run (in the shell, of the current line), which --yes answers by.
    const GlobalOptions& GetOptions() const { return *options; }
    void SetOptions(const GlobalOptions& value) { options = &value; }
    // The answers for what comes next.
    void SetFolder(stdext::tstring value) { folder = std::move(value); }
    // Whether overwriting the pair in the chosen folder is what the command is for.
    void SetOverwriteExpected(bool value) { isOverwriteExpected = value; }
    void SetFilesToOpen(std::vector<stdext::tstring> value) { filesToOpen = std::move(value); }
    void SetFileToSave(stdext::tstring value) { fileToSave = std::move(value); }
    // Runs the work with the window answered so, and takes the answer away afterwards, also when the work
    // fails: an answer refers to the command that gave it.
    template <class Work> void WhileAnswering(EmphasisFilterAnswer answer, Work&& work)
    {
        WithAnswer(emphasisFilterAnswer, std::move(answer), std::forward<Work>(work));
    }
    template <class Work> void WhileAnswering(ImportAnswer answer, Work&& work)
    {
        WithAnswer(importAnswer, std::move(answer), std::forward<Work>(work));
    }

    // What was answered: the overwrite question with no, the save over a repaired pair without --repair,
    // and the notes shown with a single OK button.
    bool WasOverwriteDeclined() const { return isOverwriteDeclined; }
    bool WasRepairedSaveDeclined() const { return isRepairedSaveDeclined; }
    // A save met a pair that another program changed since it was read, and wrote nothing.
    bool WasChangeOnDiskFound() const { return isChangeOnDiskFound; }
    const std::vector<stdext::tstring>& GetNotes() const { return notes; }
    void ForgetAnswers();

private:
    using MessageBoxContext = MainWindowViewModel::ShowMessageBoxRequestConfirmation;

    template <class Answer, class Work> static void WithAnswer(Answer& slot, Answer answer, Work&& work)
    {
        slot = std::move(answer);
        try
        {
            std::forward<Work>(work)();
        }
        catch (...)
        {
            slot = {};
            throw;
        }
        slot = {};
    }
    template <class Request, class Handler> void Answer(Request& request, Handler handler);
    void OnMessageBox(MessageBoxContext& context);
    MessageBoxResult AnswerYesNo(const MessageBoxContext& context);
    MessageBoxResult AnswerYesNoCancel(const MessageBoxContext& context);
    MessageBoxResult Ask(const MessageBoxContext& context, bool offersCancel) const;

    const Terminal& terminal;
    const GlobalOptions* options;
    stdext::tstring folder;
    bool isOverwriteExpected = false;
    std::vector<stdext::tstring> filesToOpen;
    stdext::tstring fileToSave;
    EmphasisFilterAnswer emphasisFilterAnswer;
    ImportAnswer importAnswer;
    bool isOverwriteDeclined = false;
    bool isRepairedSaveDeclined = false;
    bool isChangeOnDiskFound = false;
    std::vector<stdext::tstring> notes;
    std::vector<std::function<void()>> unsubscribers;
};

} // namespace Velmora::Cli
