/*
 * Answers the main window view model's requests for dialogs: each raise builds a dialog over the
 * window, runs it through RunModal and writes the outcome into the request's context before
 * returning. Folder and open-file requests can instead take an answer left in advance, which
 * serves once. The file names of the last open-file request are kept, because the emphasis filter
 * requests that follow are matched to them by counting raises. Choices made in one filter dialog
 * carry over to later raises for as long as the same window view model comes back.
 */
#include "Dialogs/DialogPresenter.h"

#include <utility>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "Dialogs/EmphasisFilterDialog.h"
#include "Dialogs/FileDialogs.h"
#include "Dialogs/FitPlanDialog.h"
#include "Dialogs/ImportDialog.h"
#include "Dialogs/MessageBoxDialog.h"
#include "Dialogs/PairChangedDialog.h"
#include "Dialogs/RepairedSaveDialog.h"
#include "Dialogs/SampleInUseDialog.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"

namespace Velmora::Desktop
{
namespace
{

// The window shown from a sample cannot change the coefficients: they tell how the stored data was
// encoded. It says what it draws and where the coefficients are set.
QString DescribeShownFilter(const Core::ViewModels::ShowEmphasisFilterWindowRequestConfirmation& context)
{
    return QCoreApplication::translate(
               "DialogPresenter",
               "The response of the emphasis filter that %1 was encoded with, from 10 Hz to half its "
               "sampling "
               "rate.\nIt is shown, not changed here: the coefficients are set on the Sample tab of the "
               "editor.")
        .arg(QString::fromStdWString(context.GetTitle()));
}

} // namespace

// The bindings subscribe here and unsubscribe when the presenter is destroyed. As a child of the
// window it may live as long as the window does, so the view model's requests have to last until
// then.
DialogPresenter::DialogPresenter(MainWindowViewModel& viewModel, QWidget& window,
                                 const ErrorReporter& errorReporter)
    : QObject(&window), window(window), errorReporter(errorReporter),
      messageBoxes(viewModel.GetShowMessageBoxRequest(), [this](auto& context) { AskMessageBox(context); }),
      openFileDialogs(viewModel.GetShowOpenFileDialogRequest(),
                      [this](auto& context) { AskOpenFiles(context); }),
      saveFileDialogs(viewModel.GetShowSaveFileDialogRequest(),
                      [this](auto& context) { AskSaveFile(context); }),
      folderDialogs(viewModel.GetShowFolderBrowserDialogRequest(),
                    [this](auto& context) { AskFolder(context); }),
      importWindows(viewModel.GetShowImportWindowRequest(),
                    [this](auto& context) { ShowImportWindow(context); }),
      emphasisFilterWindows(viewModel.GetShowEmphasisFilterWindowRequest(),
                            [this](auto& context) { ShowEmphasisFilterWindow(context); }),
      repairedSaves(viewModel.GetConfirmRepairedSaveRequest(),
                    [this](auto& context) { AskRepairedSave(context); }),
      pairChanges(viewModel.GetResolvePairChangeRequest(), [this](auto& context) { AskPairChange(context); }),
      samplesInUse(viewModel.GetShowSampleInUseRequest(),
                   [this](auto& context) { ShowSampleInUse(context); }),
      fitPlans(viewModel.GetShowFitPlanRequest(), [this](auto& context) { AskFitPlan(context); })
{
}

DialogPresenter::~DialogPresenter() = default;

void DialogPresenter::AnswerNextFolderRequest(const std::wstring& folder)
{
    nextFolder = folder;
}

void DialogPresenter::AnswerNextOpenFileRequest(std::vector<std::wstring> fileNames)
{
    nextFileNames = std::move(fileNames);
}

void DialogPresenter::AskFilterOnceWhile(const QString& caption, const std::function<void()>& work)
{
    // The caption counts only for filter requests raised before work returns, so work has to do
    // its insertion synchronously.
    onceFilterCaption = caption;
    // The next insertion, also after one that failed, asks as usual again.
    try
    {
        work();
    }
    catch (...)
    {
        onceFilterCaption.reset();
        throw;
    }
    onceFilterCaption.reset();
}

void DialogPresenter::SetCapture(std::function<void(QDialog&)> value)
{
    capture = std::move(value);
}

void DialogPresenter::SetFileProgress(std::function<void(int, int)> progress)
{
    fileProgress = std::move(progress);
}

// With a capture set, nobody is asked: the dialog is shown without blocking, its pending events
// are processed so that it can be laid out and painted, the capture gets it, and it is closed. The
// result is then Rejected, so callers go the same way as after a cancel.
int DialogPresenter::RunModal(QDialog& dialog) const
{
    if (!capture)
    {
        return dialog.exec();
    }
    dialog.show();
    QCoreApplication::processEvents();
    capture(dialog);
    dialog.reject();
    return QDialog::Rejected;
}

// The dialog's own code runs the box through the function passed in, so a capture reaches these
// boxes too; the other Ask and Show calls below do the same.
void DialogPresenter::AskMessageBox(MessageBoxContext& context) const
{
    MessageBoxDialog::Ask(&window, context, [this](QDialog& box) { return RunModal(box); });
}

void DialogPresenter::AskOpenFiles(OpenFileContext& context)
{
    if (nextFileNames)
    {
        // The exchange empties the stored answer, so the next request shows the dialog again.
        context.SetFileNames(*std::exchange(nextFileNames, std::nullopt));
        context.SetConfirmed(true);
    }
    else
    {
        QFileDialog dialog(&window);
        FileDialogs::Prepare(dialog, context);
        if (RunModal(dialog) == QDialog::Accepted)
        {
            FileDialogs::Answer(dialog, context);
        }
    }
    // A cancelled request clears the list, so that a later filter dialog does not name files from
    // an earlier choice.
    chosenFileNames = context.GetConfirmed() ? context.GetFileNames() : std::vector<std::wstring>{};
}

void DialogPresenter::AskSaveFile(SaveFileContext& context) const
{
    QFileDialog dialog(&window);
    FileDialogs::Prepare(dialog, context);
    if (RunModal(dialog) == QDialog::Accepted)
    {
        FileDialogs::Answer(dialog, context);
    }
}

void DialogPresenter::AskFolder(FolderContext& context)
{
    if (nextFolder)
    {
        context.SetSelectedPath(*std::exchange(nextFolder, std::nullopt));
        context.SetConfirmed(true);
        return;
    }
    QFileDialog dialog(&window);
    FileDialogs::Prepare(dialog, context);
    if (RunModal(dialog) == QDialog::Accepted)
    {
        FileDialogs::Answer(dialog, context);
    }
}

void DialogPresenter::ShowImportWindow(ImportContext& context) const
{
    if (!context.GetViewModel())
    {
        return;
    }
    ImportDialog dialog(context.GetViewModel(), errorReporter, &window);
    // Only acceptance confirms; a cancel or a capture writes false.
    context.SetConfirmed(RunModal(dialog) == QDialog::Accepted);
}

void DialogPresenter::ShowEmphasisFilterWindow(EmphasisFilterContext& context)
{
    const std::shared_ptr<EmphasisFilterWindowViewModel>& filterWindow = context.GetViewModel();
    if (!filterWindow)
    {
        return;
    }
    // One window view model serves all the files of one insertion.
    if (filterWindow != currentFilterWindow.lock())
    {
        currentFilterWindow = filterWindow;
        filterWindowRaiseCount = 0;
        isAppliedToAll = false;
        isAutoForEach = false;
    }
    // Counts from 0 and serves as the index into chosenFileNames, which holds only while each file
    // raises one request, in the order chosen.
    const int file = filterWindowRaiseCount++;
    // Showing a stored filter asks nothing, so the dialog's result is dropped and the context is
    // left unconfirmed.
    if (filterWindow->IsReadOnly())
    {
        EmphasisFilterDialog dialog(filterWindow, DescribeShownFilter(context), errorReporter, &window);
        dialog.setWindowTitle(tr("Emphasis filter of %1").arg(QString::fromStdWString(context.GetTitle())));
        RunModal(dialog);
        return;
    }
    if (fileProgress)
    {
        // Reported before any dialog and also for files that get none; the file number is
        // zero-based, so the second of three gives (1, 3).
        fileProgress(file, static_cast<int>(chosenFileNames.size()));
    }
    if (!isAppliedToAll)
    {
        using Scope = EmphasisFilterDialog::Scope;
        EmphasisFilterDialog dialog(
            filterWindow, onceFilterCaption.value_or(DescribeFile(file)), errorReporter, &window,
            onceFilterCaption && chosenFileNames.size() > 1 ? Scope::AllFiles : Scope::EachFile);
        const bool isAccepted = RunModal(dialog) == QDialog::Accepted;
        context.SetConfirmed(isAccepted);
        // Under a once caption, accepting is enough to cover the remaining files. With three
        // files, accepting at the first then confirms the second and third without a dialog, while
        // a cancel leaves the flag false and the next raise asks again.
        isAppliedToAll = isAccepted && (onceFilterCaption || dialog.IsApplyToAllChecked());
        isAutoForEach = isAccepted && dialog.IsAutoForEachChecked();
    }
    else
    {
        context.SetConfirmed(true);
    }
    // The flag outlasts the dialog that set it, so files confirmed without being asked about also
    // get coefficients chosen for each of them.
    if (isAutoForEach)
    {
        // The window's chooser reads the file about to be stored.
        filterWindow->ChooseCoefficients();
    }
}

void DialogPresenter::AskRepairedSave(RepairedSaveContext& context) const
{
    RepairedSaveDialog::Ask(&window, context, [this](QDialog& box) { return RunModal(box); });
}

void DialogPresenter::AskPairChange(PairChangeContext& context) const
{
    PairChangedDialog::Ask(&window, context, [this](QDialog& box) { return RunModal(box); });
}

void DialogPresenter::ShowSampleInUse(SampleInUseContext& context) const
{
    SampleInUseDialog::Show(&window, context, [this](QDialog& box) { return RunModal(box); });
}

void DialogPresenter::AskFitPlan(FitPlanContext& context) const
{
    FitPlanDialog::Ask(&window, context, [this](QDialog& dialog) { return RunModal(dialog); });
}

QString DialogPresenter::DescribeFile(int file) const
{
    // There may be fewer names than raises, or none after a cancelled open request; the caption is
    // then empty.
    if (file >= static_cast<int>(chosenFileNames.size()))
    {
        return {};
    }
    const QString name =
        QFileInfo(QString::fromStdWString(chosenFileNames[static_cast<std::size_t>(file)])).fileName();
    // For index 1 of three names this gives "File 2 of 3: " and the name without its folder. The
    // name goes in last, so a percent sign and digit in it are not taken for a placeholder.
    return tr("File %1 of %2: %3").arg(file + 1).arg(chosenFileNames.size()).arg(name);
}

} // namespace Velmora::Desktop
