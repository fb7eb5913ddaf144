/*
 * Drives a real main window through opening, importing, exporting, saving and reopening pairs of
 * META.IMG and SAMPLE.IMG, and checks the outcome both in the window and on disk. A test writes
 * its pairs to temporary folders, opens one, then presses a shortcut or triggers an action.
 * Dialogs are answered from a ModalAnswers queue, which has to be filled, in the order the dialogs
 * appear, before the step that raises them; an unused count of zero afterwards shows that they did
 * appear. What was saved is read back from the files, not from the window's view model.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/SampleImage.h"
#include "Dialogs/ImportDialog.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/WaveformView.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/MultisamplePane.h"
#include "Windows/RecentFolders.h"
#include "Windows/SamplePane.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// Goes through the view to its model, so the counts are those of the rows the table shows rather
// than of the view model behind them.
QAbstractItemModel& Rows(ListPane& list)
{
    return *list.GetView().model();
}

// The import window answered by checking the multisample at row and importing.
ModalAnswers::Answer ImportMultisample(int row, QStringList& dependentSamples)
{
    // The row is copied because the answer runs after this function has returned; the list is held
    // by reference and has to outlive the answer.
    return [row, &dependentSamples](QWidget& widget)
    {
        auto* dialog = qobject_cast<ImportDialog*>(&widget);
        QVERIFY(dialog);
        QAbstractItemModel& multisamples = *dialog->GetMultisampleView().model();
        // Checking comes before the samples are read, because it is what locks the samples the
        // multisample needs. With multisamples {2} and {0, 1} and row 1, samples 0 and 1 become
        // disabled and are noted, while sample 2 stays enabled and is passed over.
        QVERIFY(multisamples.setData(multisamples.index(row, 0), Qt::Checked, Qt::CheckStateRole));
        const QAbstractItemModel& samples = *dialog->GetSampleView().model();
        for (int sample = 0; sample < samples.rowCount(); ++sample)
        {
            const QModelIndex index = samples.index(sample, 0);
            // A sample the checked multisample needs is checked and cannot be cleared.
            if (!(samples.flags(index) & Qt::ItemIsEnabled))
            {
                QCOMPARE(samples.data(index, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
                dependentSamples.append(samples.data(index, Qt::DisplayRole).toString());
            }
        }
        dialog->accept();
    };
}

ModalAnswers::Answer ChooseFileToSave(const QString& fileName)
{
    return [fileName](QWidget& widget)
    {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        QVERIFY(dialog);
        dialog->selectFile(fileName);
        // QFileDialog makes accept protected while QDialog has it public, so the cast is what lets
        // this compile; the call is virtual and still runs the file dialog's own accept.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// The folder dialog answered with chosen, after noting the folder it proposed.
ModalAnswers::Answer ChooseFolderNoting(const QString& chosen, QString& proposed)
{
    return [chosen, &proposed](QWidget& widget)
    {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        QVERIFY(dialog);
        // Read before setDirectory, which would otherwise replace the proposal with the chosen
        // folder.
        proposed = dialog->directory().absolutePath();
        dialog->setDirectory(chosen);
        static_cast<QDialog*>(dialog)->accept();
    };
}

// A shortcut as the user presses it: the window that a dialog left inactive is brought back first.
void Press(MainWindow& window, const QKeySequence& keys)
{
    // Activation is only a request to the window system, so the keys wait until it has taken
    // effect; a shortcut sent to an inactive window would not be matched.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, keys);
}

QByteArray FileBytes(const QString& folder, const char* name)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    // A file that cannot be opened gives empty bytes, the same as an empty file, so comparing two
    // results does not by itself show that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PairBytes(const QString& folder)
{
    // Joins both files into one value, so that a single comparison before and after an action
    // notices a change in either.
    return FileBytes(folder, "META.IMG") + FileBytes(folder, "SAMPLE.IMG");
}

QString FirstSampleName(const QString& folder)
{
    // Loads the pair afresh from disk, so the name is the one that was really written. The pair
    // must hold at least one sample; spaces around the stored name are trimmed off before
    // comparing.
    Core::DataModels::SampleImage image;
    image.Load(folder.toStdWString());
    return QString::fromStdWString(image.GetSamples()[0]->GetName()).trimmed();
}

void RenameFirstSample(Core::ViewModels::MainWindowViewModel& viewModel, const std::wstring& name)
{
    // Changes the name in memory only and leaves the document modified, which is how the tests get
    // an unsaved change. At least one sample must be open.
    viewModel.GetSamples()[0]->SetName(name);
}

} // namespace

// Qt Test runs each private slot as a test of its own, so each one builds its own folders and
// window and relies on nothing left by another.
class DocumentTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Opening another pair replaces every row; the selections go, and with them the waveform's sample.
    void OpeningAnotherPairReplacesTheRows()
    {
        // The folders are declared before the fixture, so the window is destroyed first and the
        // folders are removed only after it.
        QTemporaryDir first;
        QTemporaryDir second;
        // The first list gives the sample lengths, the second the samples each multisample plays:
        // here three samples and two multisamples. The second pair has one sample and three
        // multisamples, so rows left over from the first would show in either count.
        WritePair(first.path(), {100, 200, 300}, {{0, 1}, {2}});
        WritePair(second.path(), {400}, {{0}, {0}, {0}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        auto& viewModel = fixture.GetViewModel();
        window.OpenFolder(first.path());
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        // Selects the second zone of the first multisample, so that a selection exists at each
        // level before the pair is replaced.
        viewModel.GetMultisamples()[0]->SetSelectedIndex(viewModel.GetMultisamples()[0]->GetIndices()[1]);
        viewModel.SetSelectedSample(viewModel.GetSamples()[2]);
        // Makes sure the waveform holds a sample at this point; without this the check for none
        // after the second open could pass for the wrong reason.
        QVERIFY(window.GetWaveformPane().GetView().GetSample());
        window.OpenFolder(second.path());
        QCOMPARE(Rows(window.GetMultisamplePane().GetList()).rowCount(), 3);
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 1);
        // The new pair's multisamples have zones, but none of them is selected, so the zone list
        // is empty.
        QCOMPARE(Rows(window.GetKeyZonePane().GetList()).rowCount(), 0);
        QVERIFY(!window.GetWaveformPane().GetView().GetSample());
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(second.path())));
    }

    // A folder without a pair is refused with the library's message after the file it lacks; the open pair
    // stays.
    void AFailedOpenKeepsTheRows()
    {
        QTemporaryDir pair;
        QTemporaryDir empty;
        WritePair(pair.path(), {100, 200}, {{0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        window.OpenFolder(empty.path());
        // Both files are missing from the empty folder, yet the message names META.IMG alone.
        QCOMPARE(answers.GetMessages(),
                 QStringList{empty.path() + QStringLiteral("/META.IMG: The system cannot find the file specified."
                                                           "\n\nResult code: 0x80070002")});
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 2);
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(pair.path())));
    }

    // The import window takes a multisample with the samples it plays, which come after the open ones.
    void ImportingTakesAMultisampleWithItsSamples()
    {
        QTemporaryDir open;
        QTemporaryDir other;
        WritePair(open.path(), {100}, {{0}});
        WritePair(other.path(), {200, 300, 400}, {{2}, {0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(open.path());
        QStringList dependentSamples;
        ModalAnswers answers;
        // The folder dialog comes first, then the import window. Row 1 is the multisample that
        // plays samples 0 and 1, so the sample of length 400 is not needed and stays behind.
        answers.Then(ModalAnswers::ChooseFolder(other.path())).Then(ImportMultisample(1, dependentSamples));
        QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(dependentSamples, (QStringList{"Sample 0", "Sample 1"}));
        QCOMPARE(Rows(window.GetMultisamplePane().GetList()).rowCount(), 2);
        // One sample was open and two come with the multisample, which makes three; a count of
        // four would mean that the unneeded sample came along.
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 3);
        QVERIFY(window.isWindowModified());

        // The pair stays where it came from: Save writes the open folder, never the source.
        const QByteArray otherBefore = PairBytes(other.path());
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(open.path())));
        Press(window, QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(PairBytes(other.path()), otherBefore);
        // Loading the open folder again proves that the imported multisample reached the disk,
        // beside the one already there.
        Core::DataModels::SampleImage saved;
        saved.Load(open.path().toStdWString());
        QCOMPARE(saved.GetMultisamples().size(), std::size_t{2});
    }

    // Export writes the selected sample to the WAVE file chosen in the save dialog, which proposes its name.
    void ExportWritesTheChosenFile()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {1000}, {});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        // The selection has to be made first, since Export acts on the selected sample.
        fixture.GetViewModel().SetSelectedSample(fixture.GetViewModel().GetSamples()[0]);
        const QString target = QDir(pair.path()).filePath(QStringLiteral("exported.wav"));
        ModalAnswers answers;
        answers.Then(ChooseFileToSave(target));
        for (QAction* action : window.GetSamplePane().GetList().GetCommandActions())
        {
            // The command is found by its exact label. If no label matches, nothing is triggered,
            // the queued answer stays unused and the count below fails the test.
            if (action->text() == QStringLiteral("Export..."))
            {
                action->trigger();
            }
        }
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        // The sample is 1000 points long, so a file that held only a header would fall short of
        // this size.
        QVERIFY(QFileInfo(target).size() > 1000);
        QVERIFY(!window.isWindowModified());
    }

    // Ctrl+S writes into the pair's own folder and asks nothing; Ctrl+Shift+S asks for a folder and, where
    // a pair is, whether to overwrite it; the title follows the folder and shows the unsaved mark.
    void SaveWritesTheOwnFolderAndSaveAsAsks()
    {
        QTemporaryDir pair;
        QTemporaryDir other;
        WritePair(pair.path(), {100}, {{0}});
        // The second folder gets a pair of its own, so that saving there has something to
        // overwrite and must ask.
        WritePair(other.path(), {300}, {});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        RenameFirstSample(fixture.GetViewModel(), L"Saved here");
        QVERIFY(window.isWindowModified());
        {
            // No answers are queued because this save should raise no dialog. The block ends this
            // queue before the next one is created.
            ModalAnswers none;
            Press(window, QKeySequence(Qt::CTRL | Qt::Key_S));
        }
        QVERIFY(!window.isWindowModified());
        QCOMPARE(FirstSampleName(pair.path()), QStringLiteral("Saved here"));

        // A second name tells the two saves apart: it must turn up in the other folder only, while
        // the first folder keeps "Saved here".
        RenameFirstSample(fixture.GetViewModel(), L"Saved there");
        QString proposed;
        ModalAnswers answers;
        answers.Then(ChooseFolderNoting(other.path(), proposed)).Then(ModalAnswers::Click(QMessageBox::Yes));
        Press(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        // Both sides go through QDir::absolutePath, so a difference in how the path is spelled
        // does not fail the comparison.
        QCOMPARE(proposed, QDir(pair.path()).absolutePath());
        // Choosing a folder adds nothing to the messages, so the first one is the question about
        // overwriting.
        QVERIFY(answers.GetMessages().front().contains(QStringLiteral("already exist")));
        QCOMPARE(FirstSampleName(other.path()), QStringLiteral("Saved there"));
        QCOMPARE(FirstSampleName(pair.path()), QStringLiteral("Saved here"));
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(other.path())));
        QVERIFY(!window.isWindowModified());
    }

    // A failed import leaves the document where it was, too.
    void AFailedImportLeavesTheDocumentsFolder()
    {
        QTemporaryDir open;
        QTemporaryDir empty;
        WritePair(open.path(), {100}, {{0}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(open.path());
        ModalAnswers answers;
        // The chosen folder has no pair, so the second window is the error message and the import
        // window never gets an answer.
        answers.Then(ModalAnswers::ChooseFolder(empty.path())).Then(ModalAnswers::Click(QMessageBox::Ok));
        Press(window, QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(fixture.GetViewModel().GetCurrentPath(), open.path().toStdWString());
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(open.path())));
    }

    // New leaves the folder behind: the title says untitled, and the first Save asks where, proposing the
    // last folder; the old pair is not written.
    void NewThenSaveAsksWhere()
    {
        QTemporaryDir pair;
        QTemporaryDir target;
        WritePair(pair.path(), {100}, {{0}});
        // Taken before the window opens the pair, so that any write during the whole test would
        // show.
        const QByteArray pairBefore = PairBytes(pair.path());
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        Press(window, QKeySequence::New);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("untitled")));
        // Puts a change into the new document, so that there is something to save.
        fixture.GetViewModel().GetAppendMultisampleCommand().Execute({});
        QVERIFY(window.isWindowModified());

        QString proposed;
        ModalAnswers answers;
        // Only the folder is answered: the target is empty, so no question about overwriting may
        // follow.
        answers.Then(ChooseFolderNoting(target.path(), proposed));
        Press(window, QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        // The document has no folder of its own after New, yet the dialog still starts at the one
        // that was open before.
        QCOMPARE(proposed, QDir(pair.path()).absolutePath());
        QVERIFY2(answers.GetMessages().isEmpty(), "nothing to overwrite in the chosen folder");
        QCOMPARE(PairBytes(pair.path()), pairBefore);
        QVERIFY(QFile::exists(QDir(target.path()).filePath(QStringLiteral("META.IMG"))));
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(target.path())));
    }

    // Open Recent lists the folders opened and saved, newest first; one that lost its pair is shown
    // disabled; choosing one opens it, asking first about unsaved changes.
    void OpenRecentReopensAFolder()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QTemporaryDir gone;
        WritePair(first.path(), {100}, {{0}});
        WritePair(second.path(), {200, 300}, {{0, 1}});
        WritePair(gone.path(), {100}, {});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        // Starts from an empty list, so that the number and order of the entries below depend on
        // this test alone.
        window.GetRecentFolders().Clear();
        // Opened oldest first, so the menu should list them the other way round: second, first,
        // gone.
        for (const QTemporaryDir* folder : {&gone, &first, &second})
        {
            window.OpenFolder(folder->path());
        }
        // Removed only after the folder was opened and so listed. META.IMG stays, which shows that
        // one missing file is enough to disable the entry.
        QFile::remove(QDir(gone.path()).filePath(QStringLiteral("SAMPLE.IMG")));
        QMenu* recent = nullptr;
        for (QAction* action : window.GetFileMenu().actions())
        {
            if (action->menu() && action->text().contains(QStringLiteral("Recent")))
            {
                recent = action->menu();
            }
        }
        QVERIFY(recent);
        // The menu is not popped up here, so the signal Qt sends before showing one is emitted by
        // hand, to let whatever is connected to it bring the entries up to date.
        Q_EMIT recent->aboutToShow();
        const QList<QAction*> entries = recent->actions();
        // The three folders come first, followed by two further entries that are not looked at
        // here.
        QCOMPARE(entries.size(), 5);
        QVERIFY(entries[0]->text().endsWith(QDir::toNativeSeparators(second.path())));
        QVERIFY(entries[1]->text().endsWith(QDir::toNativeSeparators(first.path())));
        QVERIFY(entries[0]->isEnabled() && entries[1]->isEnabled());
        QVERIFY(!entries[2]->isEnabled());

        // The second folder is the one open now, so this makes its pair the one with unsaved
        // changes.
        RenameFirstSample(fixture.GetViewModel(), L"Unsaved");
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::No));
        // Entry 1 is the first folder. Its single sample, against two in the second, shows below
        // that the switch took place.
        entries[1]->trigger();
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(fixture.GetViewModel().GetSamples().GetCount(), 1);
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(first.path())));
        // Answering No threw the new name away, so the file still has the one it was written with.
        QCOMPARE(FirstSampleName(second.path()), QStringLiteral("Sample 0"));
    }
};

VELMORA_DESKTOP_TEST(DocumentTests);

} // namespace Velmora::Desktop::Testing

#include "DocumentTests.moc"
