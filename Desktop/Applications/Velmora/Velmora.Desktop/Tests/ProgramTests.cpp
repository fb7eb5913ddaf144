#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

constexpr int StartTimeoutMilliseconds = 30000;
constexpr int RunTimeoutMilliseconds = 60000;

// Starts the program under a virtual X display, waits for its window (whose title names the folder),
// opens the File menu with Alt+F and chooses Exit with its mnemonic, then waits for the program to end.
constexpr const char* QuitThroughTheMenu = R"(
"$PROGRAM" "$FOLDER" &
program=$!
timeout 20 xdotool search --sync --onlyvisible --name "$TITLE" windowfocus --sync || { kill $program; exit 90; }
sleep 0.5
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
wait $program
)";

QProcessEnvironment ProgramEnvironment()
{
    // The program's settings (its recent folders) go into a folder of the test run's own.
    static const QTemporaryDir settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_AUDIO"), QStringLiteral("virtual"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    return environment;
}

int Run(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(StartTimeoutMilliseconds) || !process.waitForFinished(RunTimeoutMilliseconds))
    {
        process.kill();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class ProgramTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The real program on a display: it opens the pair named on its command line and quits through its menu.
    void TheProgramOpensAPairAndQuitsThroughTheMenu()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        {
            QSKIP("xvfb-run and xdotool are needed (scripts/setup.sh installs them)");
        }
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath(QStringLiteral("program-test-pair"));
        WritePair(folder, {2000, 3000}, {{0, 1}});
        QProcess process;
        QProcessEnvironment environment = ProgramEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // On a display Qt talks to D-Bus, whose library keeps one allocation to the end; a build with the
        // leak checker must not count it against the program.
        const QString suppressions = QDir(root.path()).filePath(QStringLiteral("lsan.supp"));
        QFile file(suppressions);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("leak:libdbus-1.so\n") > 0);
        file.close();
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions);
        environment.insert(QStringLiteral("PROGRAM"), QStringLiteral(VELMORA_DESKTOP_PROGRAM));
        environment.insert(QStringLiteral("FOLDER"), folder);
        environment.insert(QStringLiteral("TITLE"), QStringLiteral("program-test-pair"));
        process.setProcessEnvironment(environment);
        const int exitCode =
            Run(process, QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1400x1000x24"),
                 QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(QuitThroughTheMenu)});
        QCOMPARE(exitCode, 0);
    }

    // --screenshot draws each window with the pair open, without a display, and writes a PNG file.
    void ScreenshotsAreDrawnWithoutADisplay_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main") << "main" << MainWindow::DefaultSize;
        QTest::newRow("filter") << "filter" << QSize(760, 560);
        QTest::newRow("import") << "import" << QSize(760, 560);
    }

    void ScreenshotsAreDrawnWithoutADisplay()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QTemporaryDir folder;
        WritePair(folder.path(), {2000, 3000}, {{0, 1}});
        const QString picture = QDir(folder.path()).filePath(QStringLiteral("picture.png"));
        QProcess process;
        QProcessEnvironment environment = ProgramEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        QCOMPARE(
            Run(process, QStringLiteral(VELMORA_DESKTOP_PROGRAM),
                {QStringLiteral("--screenshot"), picture, QStringLiteral("--window"), window, folder.path()}),
            0);
        QCOMPARE(QImage(picture).size(), size);
    }

    // --help and --version answer on a terminal without a display, and a wrong option is refused there too.
    void HelpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << "--help" << 0 << "--screenshot <FILE.png>";
        QTest::newRow("version") << "--version" << 0 << "velmora-desktop " VELMORA_VERSION;
        QTest::newRow("unknown") << "--colour" << 1 << "Unknown option 'colour'";
    }

    void HelpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QProcess process;
        QProcessEnvironment environment = ProgramEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_DESKTOP_PROGRAM), {argument});
        QVERIFY(process.waitForFinished(RunTimeoutMilliseconds));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString said = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(said.contains(expected), qPrintable(said));
    }

    // A folder without a pair draws nothing and says why.
    void AScreenshotOfNoPairFails()
    {
        QTemporaryDir folder;
        const QString picture = QDir(folder.path()).filePath(QStringLiteral("picture.png"));
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment());
        QVERIFY(Run(process, QStringLiteral(VELMORA_DESKTOP_PROGRAM),
                    {QStringLiteral("--screenshot"), picture, folder.path()}) != 0);
        QVERIFY(!QFile::exists(picture));
    }
};

VELMORA_DESKTOP_TEST(ProgramTests);

} // namespace Velmora::Desktop::Testing

#include "ProgramTests.moc"
