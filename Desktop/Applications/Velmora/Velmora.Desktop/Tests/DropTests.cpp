/*
 * Sends drags of WAVE files to the sample list of an open window and checks where the samples
 * land, when a multisample is built from them and when the drop is refused. DropFixture opens a
 * small pair, Drop plays the drag, and queued ModalAnswers deal with the windows that come up. The
 * result of a drop is awaited with QTRY_COMPARE, as it need not be complete when the event
 * returns. The last tests call WaveFileDrop directly, without a window, for collecting files and
 * naming a multisample.
 */
#include <QCheckBox>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "Binding/FieldForm.h"
#include "Dialogs/EmphasisFilterDialog.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/SampleListView.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/SamplePane.h"
#include "Windows/WaveFileDrop.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// The tests work on renamed copies of these, because the sample names, the keys and the
// multisample's name all come from the file names.
constexpr const char* MonoFile = "pywave-s16-mono-32000.wav";
constexpr const char* OtherMonoFile = "sf-f32-mono-peak-48000.wav";

// Drags the files over the sample list and drops them on the row (below the rows for -1).
void Drop(SampleListView& view, const QStringList& paths, int row, Qt::KeyboardModifiers modifiers = {})
{
    // The events keep only a pointer to this data, so it has to live until the drop has been
    // delivered.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
    {
        urls.append(QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    // For -1 the point lies 5 pixels above the bottom edge, which counts as below the rows only
    // while the list is short enough to leave space there. Otherwise it is the centre of the row's
    // first cell.
    const QPoint position = row < 0 ? QPoint(10, view.viewport()->height() - 5)
                                    : view.visualRect(view.model()->index(row, 0)).center();
    // Enter, move and drop are sent in the order of a real drag, each to the viewport, since that
    // is the widget in a scroll area that receives drag events.
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

// The emphasis-filter window answered with coefficient 1 and, where it offers it, for every file.
ModalAnswers::Answer AcceptFilter(double coefficient1, bool isForAll)
{
    return [coefficient1, isForAll](QWidget& widget)
    {
        auto* dialog = qobject_cast<EmphasisFilterDialog*>(&widget);
        QVERIFY(dialog);
        // Emits the editor's signal in place of typing, so the value reaches the form the way an
        // entered one does.
        Q_EMIT qobject_cast<NumberField*>(dialog->GetForm().GetEditor(L"Coefficient1"))
            ->valueEntered(coefficient1);
        auto* forAll = dialog->findChild<QCheckBox*>();
        // Checks both ways: the box must be there when the caller expects an answer for all files,
        // and must be missing when it does not.
        QCOMPARE(forAll != nullptr, isForAll);
        if (forAll)
        {
            forAll->setChecked(true);
        }
        dialog->accept();
    };
}

// Copies the names in list order, so that one comparison covers both the content and the position
// of the samples.
std::vector<std::wstring> SampleNames(Core::ViewModels::MainWindowViewModel& viewModel)
{
    std::vector<std::wstring> names;
    for (const auto& sample : viewModel.GetSamples())
    {
        names.push_back(sample->GetName());
    }
    return names;
}

// A window with a pair of three samples and one multisample open, so files added at the end become
// samples 3 and 4.
struct DropFixture
{
    DropFixture()
    {
        WritePair(folder.path(), {400, 400, 400}, {{0}});
        window.GetWindow().OpenFolder(folder.path());
    }

    SampleListView& View() { return window.GetWindow().GetSamplePane().GetView(); }

    // Copies of two corpus files under the names given, to drop.
    QStringList CopyFiles(const QString& firstName, const QString& secondName) const
    {
        // The order of the list is the order in which the files are dropped, not that of their
        // keys or names.
        return {CopyCorpusFile(MonoFile, files.path(), firstName),
                CopyCorpusFile(OtherMonoFile, files.path(), secondName)};
    }
    Core::ViewModels::MainWindowViewModel& ViewModel() { return window.GetViewModel(); }

    // The window is declared last and so destroyed first, while both folders still exist.
    QTemporaryDir folder;
    QTemporaryDir files;
    WindowFixture window;
};

} // namespace

class DropTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two files dropped on a row go in there, in order, through the sample commands: the emphasis-filter
    // window asks once and its answer serves both.
    void TwoFilesDroppedOnARowGoInThere()
    {
        DropFixture fixture;
        const QStringList paths =
            fixture.CopyFiles(QStringLiteral("First.wav"), QStringLiteral("Second.wav"));
        ModalAnswers answers;
        answers.Then(AcceptFilter(0.5, true));
        // Row 1 is "Sample 1", so the two files take places 1 and 2 and push it to 3.
        Drop(fixture.View(), paths, 1);
        QTRY_COMPARE(fixture.ViewModel().GetSamples().GetCount(), 5);
        QCOMPARE(SampleNames(fixture.ViewModel()),
                 (std::vector<std::wstring>{L"Sample 0", L"First", L"Second", L"Sample 1", L"Sample 2"}));
        // Sample 2 is the second file. Only one answer was queued, so finding 0.5 here shows that
        // it was applied beyond the first file.
        QCOMPARE(fixture.ViewModel().GetSamples()[2]->GetFilterCoefficient1(), 0.5);
        QCOMPARE(fixture.View().model()->rowCount(), 5);
        QVERIFY(fixture.ViewModel().IsModified());
    }

    // With Shift the dropped files also make a multisample, one zone per file at the key its name gives,
    // split halfway between the keys.
    void ShiftBuildsAMultisampleByTheFilesKeys()
    {
        DropFixture fixture;
        // C5 is put first on purpose: the samples keep the order of the drop, while the zones must
        // come out ordered by key.
        const QStringList paths =
            fixture.CopyFiles(QStringLiteral("Piano C5.wav"), QStringLiteral("Piano C4.wav"));
        ModalAnswers answers;
        answers.Then(AcceptFilter(0.0, true));
        Drop(fixture.View(), paths, -1, Qt::ShiftModifier);
        QTRY_COMPARE(fixture.ViewModel().GetMultisamples().GetCount(), 2);
        const auto& multisample = fixture.ViewModel().GetMultisamples()[1];
        QCOMPARE(multisample->GetName(), std::wstring(L"Piano"));
        QCOMPARE(fixture.ViewModel().GetSelectedMultisample(), multisample);
        const auto& zones = multisample->GetIndices();
        QCOMPARE(zones.GetCount(), 2);
        // C4 (60) came second, as sample 4; C5 (72) first, as sample 3.
        QCOMPARE(zones[0]->GetSampleId(), 4);
        QCOMPARE(zones[0]->GetOriginalKey(), 60);
        // Halfway between 60 and 72 is 66, so the lower zone ends there. The upper zone has no
        // neighbour above it and runs to 127, the highest MIDI key.
        QCOMPARE(zones[0]->GetTopKey(), 66);
        QCOMPARE(zones[1]->GetSampleId(), 3);
        QCOMPARE(zones[1]->GetOriginalKey(), 72);
        QCOMPARE(zones[1]->GetTopKey(), 127);
        QCOMPARE(zones[0]->GetSampleName(), std::wstring(L"Piano C4"));
    }

    // Files that cannot make a multisample are refused before anything changes.
    void AFileWithoutKeyRefusesTheMultisample()
    {
        DropFixture fixture;
        const QStringList paths =
            fixture.CopyFiles(QStringLiteral("Piano C4.wav"), QStringLiteral("Noise.wav"));
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        Drop(fixture.View(), paths, -1, Qt::ShiftModifier);
        // Waits for the message to be answered rather than for a count, because the counts are not
        // supposed to change.
        QTRY_COMPARE(answers.GetUnusedCount(), std::size_t{0});
        QVERIFY(answers.GetMessages().front().startsWith(
            QStringLiteral("These files cannot make a multisample:")));
        QVERIFY(answers.GetMessages().front().contains(QStringLiteral("Noise.wav")));
        // "Piano C4" has a key but is not added either: one unsuitable file refuses the whole
        // drop.
        QCOMPARE(fixture.ViewModel().GetSamples().GetCount(), 3);
        QCOMPARE(fixture.ViewModel().GetMultisamples().GetCount(), 1);
    }

    // A folder stands for the WAVE files in it, by name.
    void AFolderStandsForItsWaveFiles()
    {
        QTemporaryDir folder;
        CopyCorpusFile(MonoFile, folder.path(), QStringLiteral("b.wav"));
        CopyCorpusFile(MonoFile, folder.path(), QStringLiteral("A.WAV"));
        // Has the same content as the others but not the extension, so it shows that files are
        // picked by name.
        CopyCorpusFile(MonoFile, folder.path(), QStringLiteral("notes.txt"));
        const QString single = CopyCorpusFile(MonoFile, folder.path(), QStringLiteral("c.wav"));
        const std::vector<std::wstring> files = WaveFileDrop::CollectFiles({folder.path(), single});
        // The folder yields A.WAV, b.wav and c.wav, and c.wav counts again because it was also
        // given by itself: four in all, with duplicates kept.
        QCOMPARE(files.size(), std::size_t{4});
        QVERIFY(files[0].ends_with(L"/A.WAV"));
        QVERIFY(files[1].ends_with(L"/b.wav"));
        QVERIFY(files[3].ends_with(L"/c.wav"));
    }

    // The multisample takes the name its files share, without a word cut short.
    void TheMultisampleIsNamedAfterTheSharedStem_data()
    {
        // The column names must match the variable names in the QFETCH lines of the test, which
        // runs once for each row.
        QTest::addColumn<QStringList>("fileNames");
        QTest::addColumn<QString>("name");
        // These two files share "Piano C", but the C belongs to the note, so the name goes back to
        // the last whole word. In the same way "Str_A" becomes "Str" and "Organ-" becomes "Organ",
        // without the separator.
        QTest::newRow("note after a space") << QStringList{"/s/Piano C4.wav", "/s/Piano C5.wav"} << "Piano";
        QTest::newRow("note after an underscore") << QStringList{"/s/Str_A3.wav", "/s/Str_Ab4.wav"} << "Str";
        // A single file shares all of its name with itself, so the number stays.
        QTest::newRow("one file") << QStringList{"/s/Bass 40.wav"} << "Bass 40";
        // C4 and D4 have no beginning in common, so the name of their folder is used instead.
        QTest::newRow("nothing shared") << QStringList{"/kit/C4.wav", "/kit/D4.wav"} << "kit";
        QTest::newRow("shared word") << QStringList{"/s/Organ-1 C2.wav", "/s/Organ-2 C3.wav"} << "Organ";
    }

    void TheMultisampleIsNamedAfterTheSharedStem()
    {
        QFETCH(QStringList, fileNames);
        QFETCH(QString, name);
        // The paths are only text and no files are created for them, since the name is worked out
        // from the paths alone.
        std::vector<std::wstring> files;
        for (const QString& fileName : fileNames)
        {
            files.push_back(fileName.toStdWString());
        }
        QCOMPARE(QString::fromStdWString(WaveFileDrop::NameMultisample(files)), name);
    }
};

VELMORA_DESKTOP_TEST(DropTests);

} // namespace Velmora::Desktop::Testing

#include "DropTests.moc"
