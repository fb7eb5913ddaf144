/*
 * Subscribes to the main window's requests and fills in each raised context from the fuzzed input,
 * in the middle of whatever view model call raised it. All answers draw from the one shared input,
 * so the order of takes decides what a stored input means, and reordering them changes how old
 * inputs replay. Once the input has run out, every take reads zero: message boxes then get Yes,
 * and the other dialogs come back unconfirmed.
 */
#include "FuzzShell.h"

#include <exception>
#include <memory>

#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"
#include "ViewModels/ShowEmphasisFilterWindowRequestConfirmation.h"
#include "ViewModels/ShowFolderBrowserDialogRequestConfirmation.h"
#include "ViewModels/ShowImportWindowRequestConfirmation.h"

namespace Velmora::Fuzz
{
namespace
{

using Tarvenel::Windows::Interactivity::MessageBoxResult;

constexpr MessageBoxResult Buttons[] = {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel,
                                        MessageBoxResult::OK, MessageBoxResult::None};

// A coefficient as the window's fields take it, a little beyond the range the filter accepts.
double TakeCoefficient(FuzzedBytes& input)
{
    // The range has 4401 values and so takes two bytes: raw 0 gives -2.2, 2200 gives 0 and 4400
    // gives 2.2.
    return input.TakeInt(-2200, 2200) / 1000.0;
}

template <class Rows> void TickSome(Rows& rows, FuzzedBytes& input)
{
    // Each row costs one byte whether or not it is toggled, so the bytes used depend on the number
    // of rows.
    for (const auto& row : rows)
    {
        if (input.TakeBool())
        {
            row->SetIsSelected(!row->IsSelected());
        }
    }
}

void RunIfExecutable(Tarvenel::Windows::Input::ICommand& command)
{
    // Asks first, as a button bound to the command would, so a disabled command is never executed.
    if (command.CanExecute({}))
    {
        command.Execute({});
    }
}

} // namespace

// Both the input and the offers are kept by reference, so the caller's objects must outlive the
// shell; a temporary must not be passed as offers.
FuzzShell::FuzzShell(MainWindowViewModel& viewModel, FuzzedBytes& input, const Offers& offers)
    : input(input), offers(offers)
{
    Answer(viewModel.GetShowMessageBoxRequest(), [this](auto& context) { AnswerMessageBox(context); });
    Answer(viewModel.GetShowFolderBrowserDialogRequest(),
           [this](auto& context) { AnswerFolderBrowser(context); });
    Answer(viewModel.GetShowOpenFileDialogRequest(),
           [this](auto& context) { AnswerOpenFileDialog(context); });
    Answer(viewModel.GetShowSaveFileDialogRequest(),
           [this](auto& context) { AnswerSaveFileDialog(context); });
    Answer(viewModel.GetShowImportWindowRequest(), [this](auto& context) { AnswerImportWindow(context); });
    Answer(viewModel.GetShowEmphasisFilterWindowRequest(),
           [this](auto& context) { AnswerEmphasisFilterWindow(context); });
}

FuzzShell::~FuzzShell()
{
    // The handlers hold this shell's address, so a request raised after its end would call into a
    // dead object if they stayed subscribed.
    for (const std::function<void()>& unsubscribe : unsubscribers)
    {
        unsubscribe();
    }
}

template <class Context, class Answer>
void FuzzShell::Answer(Tarvenel::Windows::Interactivity::IInteractionRequest<Context>& request, Answer answer)
{
    // The handler keeps its own copy of answer, since the parameter is gone when the request is
    // raised. A failed FuzzCheck still ends the run here, because it aborts instead of throwing.
    const auto token = request.Raised().Subscribe(
        [answer](Context& context)
        {
            // The dialog shows its own errors (a refused value in a field) and stays open.
            try
            {
                answer(context);
            }
            catch (const std::exception&)
            {
            }
        });
    unsubscribers.push_back([&request, token] { request.Raised().Unsubscribe(token); });
}

const stdext::tstring& FuzzShell::Choose(const std::vector<stdext::tstring>& offered)
{
    // The list must hold at least one entry: an empty one would ask TakeInt for 0 to -1, a range
    // of no values, and so a division by zero.
    return offered[input.TakeInt(0, static_cast<int>(offered.size()) - 1)];
}

void FuzzShell::AnswerMessageBox(MainWindowViewModel::ShowMessageBoxRequestConfirmation& context)
{
    // One byte picks among the five buttons: 7 gives 7 % 5 = 2, Cancel.
    context.SetResult(Buttons[input.TakeInt(0, static_cast<int>(std::size(Buttons)) - 1)]);
    context.SetConfirmed(true);
}

void FuzzShell::AnswerFolderBrowser(Core::ViewModels::ShowFolderBrowserDialogRequestConfirmation& context)
{
    context.SetSelectedPath(Choose(offers.folders));
    // Cancels one time in eight, when the byte is a multiple of 8, so that most inputs get past
    // the dialog.
    context.SetConfirmed(input.TakeInt(0, 7) != 0);
}

void FuzzShell::AnswerOpenFileDialog(MainWindowViewModel::ShowOpenFileDialogRequestConfirmation& context)
{
    // The count is taken before the names, and each name is chosen on its own, so the same file
    // may appear twice.
    std::vector<std::wstring> fileNames(static_cast<std::size_t>(input.TakeInt(1, 3)));
    for (std::wstring& fileName : fileNames)
    {
        fileName = Choose(offers.waveFiles);
    }
    context.SetFileNames(std::move(fileNames));
    context.SetConfirmed(input.TakeInt(0, 7) != 0);
}

void FuzzShell::AnswerSaveFileDialog(MainWindowViewModel::ShowSaveFileDialogRequestConfirmation& context)
{
    context.SetFileName(Choose(offers.exportFiles));
    context.SetConfirmed(input.TakeInt(0, 7) != 0);
}

void FuzzShell::AnswerImportWindow(Core::ViewModels::ShowImportWindowRequestConfirmation& context)
{
    Core::ViewModels::ImportWindowViewModel& window = *context.GetViewModel();
    if (input.TakeBool())
    {
        RunIfExecutable(window.GetCheckAllSamplesCommand());
    }
    if (input.TakeBool())
    {
        RunIfExecutable(window.GetCheckAllMultisamplesCommand());
    }
    // Ticking follows the check-all commands, so a toggle can also clear a box that a command has
    // just set.
    TickSome(window.GetMultisamples(), input);
    TickSome(window.GetSamples(), input);
    context.SetConfirmed(input.TakeInt(0, 7) != 0);
}

void FuzzShell::AnswerEmphasisFilterWindow(
    Core::ViewModels::ShowEmphasisFilterWindowRequestConfirmation& context)
{
    Core::ViewModels::EmphasisFilterWindowViewModel& window = *context.GetViewModel();
    // Set before the coefficients, because a setter that throws on a refused value ends this
    // answer early, and the confirmation would otherwise be lost.
    context.SetConfirmed(input.TakeInt(0, 7) != 0);
    if (!window.IsReadOnly())
    {
        if (window.GetApplyToAll() && input.TakeBool())
        {
            window.SetApplyToAll(true);
        }
        window.SetCoefficient1(TakeCoefficient(input));
        window.SetCoefficient2(TakeCoefficient(input));
    }
}

} // namespace Velmora::Fuzz
