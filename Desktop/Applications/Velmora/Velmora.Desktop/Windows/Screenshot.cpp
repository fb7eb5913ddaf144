/*
 * Renders one window to a PNG file. The main window is grabbed directly and the loop window is
 * created here, while the filter and import windows are opened by their view model commands and
 * grabbed in a callback set on the DialogPresenter. Take needs a selected sample for the loop
 * window and returns false without one.
 */
#include "Windows/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include "Dialogs/DialogPresenter.h"
#include "Dialogs/LoopSeamDialog.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop
{
namespace
{

constexpr QSize DialogSize(760, 560);

// Lets the layouts settle and the views draw.
void Settle()
{
    // Handling one event can post others, such as a repaint after a layout, so a single pass may
    // not be enough.
    for (int pass = 0; pass < 3; ++pass)
    {
        QApplication::processEvents();
    }
}

} // namespace

std::optional<Screenshot::Window> Screenshot::ParseWindow(const QString& name)
{
    if (name == QStringLiteral("main"))
    {
        return Window::Main;
    }
    if (name == QStringLiteral("filter"))
    {
        return Window::Filter;
    }
    if (name == QStringLiteral("import"))
    {
        return Window::Import;
    }
    if (name == QStringLiteral("loop"))
    {
        return Window::Loop;
    }
    return std::nullopt;
}

bool Screenshot::Take(MainWindow& mainWindow, Window window, const QString& fileName)
{
    Settle();
    if (window == Window::Main)
    {
        return mainWindow.grab().save(fileName, "PNG");
    }
    auto& viewModel = mainWindow.GetViewModel();
    if (window == Window::Loop)
    {
        if (!viewModel.GetSelectedSample())
        {
            return false;
        }
        LoopSeamDialog dialog(viewModel, viewModel.GetSelectedSample()->GetNumber(), &mainWindow);
        dialog.FindLoops();
        dialog.resize(DialogSize);
        // Unlike exec, show returns at once, so the dialog can be grabbed below.
        dialog.show();
        Settle();
        return dialog.grab().save(fileName, "PNG");
    }
    // Stays false when the command presents no dialog, since only the callback sets it.
    bool isSaved = false;
    DialogPresenter& presenter = mainWindow.GetPresenter();
    presenter.SetCapture(
        [&](QDialog& dialog)
        {
            dialog.resize(DialogSize);
            Settle();
            isSaved = dialog.grab().save(fileName, "PNG");
        });
    mainWindow.GetErrorReporter().Run(
        [&]
        {
            if (window == Window::Filter)
            {
                viewModel.GetShowEmphasisFilterImpulseResponseCommand().Execute({});
                return;
            }
            // The answer must wait in the presenter before the command asks for a folder.
            presenter.AnswerNextFolderRequest(viewModel.GetCurrentPath());
            viewModel.GetImportCommand().Execute({});
        });
    // The callback refers to locals of this function, so it is removed before they end.
    presenter.SetCapture({});
    return isSaved;
}

} // namespace Velmora::Desktop
