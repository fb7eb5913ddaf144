#pragma once

#include <functional>
#include <vector>

#include "FuzzedBytes.h"
#include "Orbilex/Core/tstring.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Fuzz
{

// Stands in for the desktop shell: it answers each of the main window's six requests as a user at a modal
// dialog might, taking every choice from the fuzzed input (which button, which folder or files, which boxes
// to tick, which coefficients). Errors raised inside a dialog stay in the dialog, as the shell shows them
// there.
//
// Lifecycle: made after the view model and destroyed before it.
class FuzzShell
{
public:
    // What the dialogs offer to choose from.
    struct Offers
    {
        std::vector<stdext::tstring> folders;
        std::vector<stdext::tstring> waveFiles;
        std::vector<stdext::tstring> exportFiles;
    };

    FuzzShell(Core::ViewModels::MainWindowViewModel& viewModel, FuzzedBytes& input, const Offers& offers);
    FuzzShell(const FuzzShell&) = delete;
    FuzzShell& operator=(const FuzzShell&) = delete;
    ~FuzzShell();

private:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;

    template <class Context, class Answer>
    void Answer(Tarvenel::Windows::Interactivity::IInteractionRequest<Context>& request, Answer answer);
    const stdext::tstring& Choose(const std::vector<stdext::tstring>& offered);

    void AnswerMessageBox(MainWindowViewModel::ShowMessageBoxRequestConfirmation& context);
    void AnswerFolderBrowser(Core::ViewModels::ShowFolderBrowserDialogRequestConfirmation& context);
    void AnswerOpenFileDialog(MainWindowViewModel::ShowOpenFileDialogRequestConfirmation& context);
    void AnswerSaveFileDialog(MainWindowViewModel::ShowSaveFileDialogRequestConfirmation& context);
    void AnswerImportWindow(Core::ViewModels::ShowImportWindowRequestConfirmation& context);
    void AnswerEmphasisFilterWindow(Core::ViewModels::ShowEmphasisFilterWindowRequestConfirmation& context);

    FuzzedBytes& input;
    const Offers& offers;
    std::vector<std::function<void()>> unsubscribers;
};

} // namespace Velmora::Fuzz
