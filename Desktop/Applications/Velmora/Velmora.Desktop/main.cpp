#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "Binding/ErrorReporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Windows/MainWindow.h"
#include "Windows/Screenshot.h"

namespace
{

using Velmora::Desktop::MainWindow;
using Velmora::Desktop::Screenshot;

constexpr int ScreenshotWidth = 1400;
constexpr int ScreenshotHeight = 900;

struct Arguments
{
    QString folder;
    QString screenshot;
    Screenshot::Window window = Screenshot::Window::Main;
};

// A picture is taken without a display: the offscreen platform must be chosen before the application
// starts, so the arguments are looked at first.
bool IsScreenshotRun(int argc, char** argv)
{
    for (int argument = 1; argument < argc; ++argument)
    {
        if (QByteArray(argv[argument]) == "--screenshot")
        {
            return true;
        }
    }
    return false;
}

Arguments ParseArguments(const QApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate(
        "main", "Edits the user sample memory of a music workstation.\n"
                "Added WAVE files are normalised with both sides of a stereo file linked "
                "(one gain, so their balance stays); the Options menu changes that."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("DIR"),
        QApplication::translate("main", "Folder with META.IMG and SAMPLE.IMG to open."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QApplication::translate("main", "Draw a window to a PNG file and exit."), QStringLiteral("FILE.png"));
    const QCommandLineOption window(
        QStringLiteral("window"),
        QApplication::translate("main", "The window to draw: main, filter or import."),
        QStringLiteral("main|filter|import"), QStringLiteral("main"));
    parser.addOption(screenshot);
    parser.addOption(window);
    parser.process(application);
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1 || (parser.isSet(screenshot) && folders.isEmpty()))
    {
        parser.showHelp(EXIT_FAILURE);
    }
    const std::optional<Screenshot::Window> chosen = Screenshot::ParseWindow(parser.value(window));
    if (!chosen)
    {
        std::fprintf(stderr, "velmora-desktop: unknown window \"%s\"\n", qPrintable(parser.value(window)));
        std::exit(EXIT_FAILURE);
    }
    return {folders.isEmpty() ? QString() : QDir(folders.front()).absolutePath(), parser.value(screenshot),
            *chosen};
}

int TakeScreenshot(MainWindow& window, const Arguments& arguments)
{
    bool hasFailed = false;
    window.GetErrorReporter().SetSink(
        [&hasFailed](const QString& message)
        {
            std::fprintf(stderr, "velmora-desktop: %s\n", qPrintable(message));
            hasFailed = true;
        });
    window.resize(ScreenshotWidth, ScreenshotHeight);
    window.show();
    window.OpenFolder(arguments.folder);
    auto& viewModel = window.GetViewModel();
    if (viewModel.GetMultisamples().GetCount() > 0)
    {
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
    }
    window.SelectLargestSample();
    if (hasFailed || !Screenshot::Take(window, arguments.window, arguments.screenshot))
    {
        std::fprintf(stderr, "velmora-desktop: no picture written to %s\n", qPrintable(arguments.screenshot));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    if (IsScreenshotRun(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-desktop"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const Arguments arguments = ParseArguments(application);

    Velmora::Core::ViewModels::MainWindowViewModel viewModel;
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
