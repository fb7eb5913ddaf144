/*
 * Starts the desktop editor, or draws one of its windows to a PNG file and exits. The arguments
 * are parsed first under a short-lived core application, because the result decides which Qt
 * platform the real application starts on. The view model is then created, and a window over it
 * either goes through TakeScreenshot or runs the event loop. The window is destroyed before the
 * view model is disposed, and the outcome of the chosen path becomes the exit status.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include "Binding/ErrorReporter.h"
#include "DataModels/MainDataModel.h"
#include "History/SaveHistory.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Windows/GuardedApplication.h"
#include "Windows/MainWindow.h"
#include "Windows/Screenshot.h"

namespace
{

using Velmora::Desktop::MainWindow;
using Velmora::Desktop::Screenshot;

// An empty folder means none was named, and an empty screenshot path means the editor runs
// interactively.
struct Arguments
{
    QString folder;
    QString screenshot;
    Screenshot::Window window = Screenshot::Window::Main;
};

// The names also place the settings file (the recent folders): ~/.config/velmora/velmora-desktop.conf.
void SetApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-desktop"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

// Returns only for usable arguments; help, version and errors end the process from in here. The
// application names must be set beforehand, since --version prints them.
Arguments ParseArguments(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Edits the user sample memory of a music workstation.\n"
                "Added WAVE files are normalised with both sides of a stereo file linked "
                "(one gain, so their balance stays); the Options menu changes that."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("DIR"),
        QCoreApplication::translate("main", "Folder with META.IMG and SAMPLE.IMG to open."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("main", "Draw a window to a PNG file and exit."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption window(
        QStringLiteral("window"),
        QCoreApplication::translate("main", "The window to draw: main, filter, import or loop."),
        QStringLiteral("main|filter|import|loop"), QStringLiteral("main"));
    parser.addOption(screenshot);
    parser.addOption(window);
    // Qt handles --help, --version and unknown options inside process and exits there.
    parser.process(application);
    const QStringList folders = parser.positionalArguments();
    // A picture needs a folder to show, while the editor may start without one. showHelp does not
    // return.
    if (folders.size() > 1 || (parser.isSet(screenshot) && folders.isEmpty()))
    {
        parser.showHelp(EXIT_FAILURE);
    }
    // Without --window the value is the default "main". The name is checked even when no
    // screenshot is asked for, so a wrong one is refused either way.
    const std::optional<Screenshot::Window> chosen = Screenshot::ParseWindow(parser.value(window));
    if (!chosen)
    {
        std::fprintf(stderr, "velmora-desktop: unknown window \"%s\"\n", qPrintable(parser.value(window)));
        std::exit(EXIT_FAILURE);
    }
    // The empty case is kept apart because QDir turns an empty path into the current directory,
    // which would then be opened unasked.
    return {folders.isEmpty() ? QString() : QDir(folders.front()).absolutePath(), parser.value(screenshot),
            *chosen};
}

// Opens the folder, selects something to show and draws the window. Errors come back through the
// reporter's sink rather than as return values, so the sink has to be set before OpenFolder.
int TakeScreenshot(MainWindow& window, const Arguments& arguments)
{
    bool hasFailed = false;
    window.GetErrorReporter().SetSink(
        [&hasFailed](const QString& message)
        {
            std::fprintf(stderr, "velmora-desktop: %s\n", qPrintable(message));
            hasFailed = true;
        });
    window.show();
    window.OpenFolder(arguments.folder);
    auto& viewModel = window.GetViewModel();
    // An image without multisamples is still drawn; the check keeps element 0 from being read in
    // an empty list.
    if (viewModel.GetMultisamples().GetCount() > 0)
    {
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
    }
    window.SelectLargestSample();
    // After a reported error Take is not called, so no picture of a half-opened folder is written.
    // The line below then follows the error's own message on stderr.
    if (hasFailed || !Screenshot::Take(window, arguments.window, arguments.screenshot))
    {
        std::fprintf(stderr, "velmora-desktop: no picture written to %s\n", qPrintable(arguments.screenshot));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// The arguments are read before the user interface starts, so that --help, --version and a wrong argument
// need no display, and a picture is taken on the offscreen platform, which must be chosen before then.
Arguments ReadArguments(int argc, char** argv)
{
    const QCoreApplication reader(argc, argv);
    SetApplicationNames();
    return ParseArguments(reader);
}

// Every save keeps the pair it replaces, as the command line's do; limits that are not numbers are named and
// the editor saves without a history rather than not starting.
void KeepSaveHistory(Velmora::Core::ViewModels::MainWindowViewModel& viewModel)
{
    using Velmora::Core::History::HistorySettings;
    using Velmora::Core::History::SaveHistory;
    try
    {
        auto history = std::make_shared<SaveHistory>(HistorySettings::FromEnvironment());
        history->SetCommandLine("velmora-desktop");
        // Reached only when the settings could be read; after an invalid_argument the data model
        // is left without this call.
        viewModel.GetMainDataModel().SetSaveHistory(std::move(history));
    }
    catch (const std::invalid_argument& e)
    {
        std::fprintf(stderr, "velmora-desktop: %s; saves keep no history\n", e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The core application inside ReadArguments is gone when it returns, which matters because Qt
    // allows one application object at a time.
    const Arguments arguments = ReadArguments(argc, argv);
    // A platform already named in the environment wins over offscreen. The variable has to be set
    // before the application below is constructed, as Qt reads it there.
    if (!arguments.screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Velmora::Desktop::GuardedApplication application(argc, argv);
    SetApplicationNames();
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));

    // VELMORA_AUDIO=virtual plays on two endpoints in memory instead of the sound cards.
    Velmora::Core::ViewModels::MainWindowViewModel viewModel(
        Orbilex::Multimedia::AudioBackend::Named(qEnvironmentVariable("VELMORA_AUDIO").toStdString()));
    // This is the default the --help text describes, so the two must change together.
    viewModel.SetNormalizationMode(Velmora::Core::DataModels::NormalizationMode::Linked);
    int result = EXIT_SUCCESS;
    {
        MainWindow window(viewModel);
        if (!arguments.screenshot.isEmpty())
        {
            result = TakeScreenshot(window, arguments);
        }
        else
        {
            // Set before the folder is opened and the event loop starts, so that it is in place
            // for the first save. A picture run goes without it.
            KeepSaveHistory(viewModel);
            window.show();
            if (!arguments.folder.isEmpty())
            {
                window.OpenFolder(arguments.folder);
            }
            result = QApplication::exec();
        }
    }
    viewModel.Dispose();
    return result;
}
