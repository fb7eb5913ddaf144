#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "Binding/ErrorReporter.h"
#include "Binding/RequestBinding.h"
#include "ViewModels/MainWindowViewModel.h"

class QDialog;
class QWidget;

namespace Velmora::Core::ViewModels
{
class EmphasisFilterWindowViewModel;
}

namespace Velmora::Desktop
{

// Answers the ten interaction requests of the main window view model with their dialogs: a message box
// with the request's title, message and buttons; the file dialogs; a folder dialog for the folder
// browser; the import and emphasis-filter windows; the question before a save over a repaired pair, and the
// one before a save over a pair changed on disk; the refusal to remove a sample that zones play, which can
// select them; the rates at which WAVE files would fit the free sample memory; all modal over the main
// window.
//
// When several WAVE files are inserted and the user chooses to use the coefficients for the remaining
// files, the presenter answers the remaining requests itself, without showing the window again: so the
// view model still asks once per file, and the window can show its progress in between.
//
// A request can also be answered in advance (a folder named on the command line, files dropped on the
// list), and in capture mode every dialog is shown, handed over and closed unanswered, for screenshots.
//
// Thread: the user-interface thread only. Lifecycle: lives no longer than the view model.
class DialogPresenter final : public QObject
{
    Q_OBJECT

public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;
    using EmphasisFilterWindowViewModel = Core::ViewModels::EmphasisFilterWindowViewModel;

    DialogPresenter(MainWindowViewModel& viewModel, QWidget& window, const ErrorReporter& errorReporter);
    ~DialogPresenter() override;

    // The next folder request is answered with this folder, without a dialog.
    void AnswerNextFolderRequest(const std::wstring& folder);
    // The next open-file request is answered with these files, without a dialog.
    void AnswerNextOpenFileRequest(std::vector<std::wstring> fileNames);
    // While work runs, the emphasis-filter window is shown once, with this caption, and its answer serves
    // every file that work inserts.
    void AskFilterOnceWhile(const QString& caption, const std::function<void()>& work);
    // Dialogs are shown, handed to capture once drawn, and closed unanswered.
    void SetCapture(std::function<void(QDialog&)> capture);
    // Runs before each WAVE file is inserted, with the file's place among those chosen.
    void SetFileProgress(std::function<void(int file, int fileCount)> progress);

private:
    using MessageBoxContext = MainWindowViewModel::ShowMessageBoxRequestConfirmation;
    using OpenFileContext = MainWindowViewModel::ShowOpenFileDialogRequestConfirmation;
    using SaveFileContext = MainWindowViewModel::ShowSaveFileDialogRequestConfirmation;
    using FolderContext = Core::ViewModels::ShowFolderBrowserDialogRequestConfirmation;
    using ImportContext = Core::ViewModels::ShowImportWindowRequestConfirmation;
    using EmphasisFilterContext = Core::ViewModels::ShowEmphasisFilterWindowRequestConfirmation;
    using RepairedSaveContext = Core::ViewModels::ConfirmRepairedSaveRequestConfirmation;
    using PairChangeContext = Core::ViewModels::ResolvePairChangeRequestConfirmation;
    using SampleInUseContext = Core::ViewModels::ShowSampleInUseRequestConfirmation;
    using FitPlanContext = Core::ViewModels::ShowFitPlanRequestConfirmation;

    int RunModal(QDialog& dialog) const;
    void AskMessageBox(MessageBoxContext& context) const;
    void AskOpenFiles(OpenFileContext& context);
    void AskSaveFile(SaveFileContext& context) const;
    void AskFolder(FolderContext& context);
    void ShowImportWindow(ImportContext& context) const;
    void ShowEmphasisFilterWindow(EmphasisFilterContext& context);
    void AskRepairedSave(RepairedSaveContext& context) const;
    void AskPairChange(PairChangeContext& context) const;
    void ShowSampleInUse(SampleInUseContext& context) const;
    void AskFitPlan(FitPlanContext& context) const;
    QString DescribeFile(int file) const;

    QWidget& window;
    const ErrorReporter& errorReporter;
    std::function<void(QDialog&)> capture;
    std::function<void(int, int)> fileProgress;
    std::optional<std::wstring> nextFolder;
    std::optional<std::vector<std::wstring>> nextFileNames;
    // The files last chosen, which the emphasis-filter window is asked about in turn.
    std::vector<std::wstring> chosenFileNames;
    std::weak_ptr<EmphasisFilterWindowViewModel> currentFilterWindow;
    int filterWindowRaiseCount = 0;
    bool isAppliedToAll = false;
    // Asked once, each file's coefficients are chosen by its own sound.
    bool isAutoForEach = false;
    // The caption of the one emphasis-filter window of the insertion running, when it asks once.
    std::optional<QString> onceFilterCaption;

    RequestBinding<MessageBoxContext> messageBoxes;
    RequestBinding<OpenFileContext> openFileDialogs;
    RequestBinding<SaveFileContext> saveFileDialogs;
    RequestBinding<FolderContext> folderDialogs;
    RequestBinding<ImportContext> importWindows;
    RequestBinding<EmphasisFilterContext> emphasisFilterWindows;
    RequestBinding<RepairedSaveContext> repairedSaves;
    RequestBinding<PairChangeContext> pairChanges;
    RequestBinding<SampleInUseContext> samplesInUse;
    RequestBinding<FitPlanContext> fitPlans;
};

} // namespace Velmora::Desktop
