/*
 * Imports SoundFont and SFZ instruments into a pair and exports a multisample again, mostly by
 * driving the main window's instrument menu. The fixtures write the input files and open a pair in
 * temporary folders. A test then queues its replies in ModalAnswers before it calls ImportFrom or
 * a repeated export, because those calls open modal windows and wait for them. A full import meets
 * the preset chooser, the emphasis-filter window and a message, and the replies must be queued in
 * that order. Results are read from the view model, the message text or the written file.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "Binding/FieldForm.h"
#include "Dialogs/EmphasisFilterDialog.h"
#include "Dialogs/InstrumentPresetDialog.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/InstrumentSounds.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Tools/InstrumentFile.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/Tests/SoundFontFixture.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/NumberField.h"
#include "Windows/InstrumentMenu.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// The preset in this row of the chooser, at this velocity, with this name typed for it (none typed when it is
// empty).
ModalAnswers::Answer ChoosePreset(int row, int velocity, const QString& name = {})
{
    // The lambda runs later, when the chooser is on screen, so it holds copies of its arguments;
    // references to them could dangle by then.
    return [row, velocity, name](QWidget& widget)
    {
        auto* dialog = qobject_cast<InstrumentPresetDialog*>(&widget);
        QVERIFY(dialog);
        dialog->GetVelocityBox().setValue(velocity);
        dialog->GetTable().selectRow(row);
        if (!name.isEmpty())
        {
            // Selecting first makes the typed name replace whatever the field holds instead of
            // joining it. Key presses also count as an edit by the user, while setText does not
            // emit textEdited.
            dialog->GetMultisampleNameField().selectAll();
            QTest::keyClicks(&dialog->GetMultisampleNameField(), name);
        }
        dialog->accept();
    };
}

// The emphasis-filter window's coefficients kept, for every sound.
void AcceptFilterForAll(QWidget& widget)
{
    auto* dialog = qobject_cast<EmphasisFilterDialog*>(&widget);
    QVERIFY(dialog);
    // The check box is missing when the window asks for a whole instrument, so its absence is no
    // failure; accepting alone then covers all the sounds.
    if (auto* forAll = dialog->findChild<QCheckBox*>(QStringLiteral("applyToAll")))
    {
        forAll->setChecked(true);
    }
    dialog->accept();
}

// Points as a mono 16-bit WAVE file.
void WriteMono(const QString& path, const std::vector<float>& points, double rate)
{
    // The wave stream works on the file stream, so it is declared second and destroyed first. The
    // format is set before the points are written, since they arrive as floats and are stored as
    // 16 bits. The rate is cut to a whole number: 32000.0 becomes 32000.
    Orbilex::Core::FileStream file(path.toStdWString(), Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(static_cast<std::int32_t>(rate), Orbilex::Audio::AudioSampleType::Monaural16Bit);
    wave.Write(points.size(), points.data());
    wave.Detach();
}

void WriteText(const QString& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is complete in the
    // file when the function returns. Binary mode keeps a newline a single byte on Windows too.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Opens a pair with one sample and one multisample, and lays out the instruments to import in a
// second folder, so the inputs do not mix with the pair's own files.
struct InstrumentFixture
{
    InstrumentFixture()
    {
        WritePair(folder.path(), {400}, {{0}});
        window.GetWindow().OpenFolder(folder.path());
        // The font is built in memory and written as raw bytes. Binary mode matters, because text
        // mode on Windows would expand a byte of value 10 into two.
        const std::vector<std::uint8_t> font = Core::Tools::Tests::MakeSoundFontFixture().Build();
        std::ofstream(Path("font.sf2").toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        CopyCorpusFile(QStringLiteral("pywave-s16-mono-32000.wav"), files.path(), QStringLiteral("tone.wav"));
        // The sample is named without a folder, so tone.wav has to lie beside the .sfz file. Key
        // names count c4 as 60, which makes hikey=e4 key 64, the top key the import test expects.
        WriteText(Path("strings.sfz"), "<group> ampeg_release=2\n"
                                       "<region> sample=tone.wav lokey=c3 hikey=e4 pitch_keycenter=60\n");
        // Two sounds, each a file of its own.
        CopyCorpusFile(QStringLiteral("pywave-s16-mono-32000.wav"), files.path(), QStringLiteral("high.wav"));
        // The split leaves no gap and no overlap: the first region ends at e4, key 64, and the
        // second starts at f4, key 65.
        WriteText(Path("duo.sfz"), "<region> sample=tone.wav hikey=e4 pitch_keycenter=60\n"
                                   "<region> sample=high.wav lokey=f4 pitch_keycenter=72\n");
    }

    QString Path(const QString& name) const { return files.filePath(name); }
    Core::ViewModels::MainWindowViewModel& ViewModel() { return window.GetViewModel(); }

    // Members are destroyed in reverse order, so the window goes before the folders it has opened
    // or read from are removed. Keep it declared last.
    QTemporaryDir folder;
    QTemporaryDir files;
    WindowFixture window;
};

// A pair whose multisample 0 has two zones, selected for export.
struct ExportFixture
{
    ExportFixture()
    {
        WritePair(folder.path(), {1000, 2000}, {{0, 1}});
        window.GetWindow().OpenFolder(folder.path());
        auto& viewModel = window.GetViewModel();
        // The export works on the selected multisample, so the selection has to be made before
        // Export is called.
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
    }

    // Exports into the pair's folder and returns the file's path.
    QString Export(const QString& file)
    {
        // The same name gives the same path, so a second call meets the files of the first and
        // leads to the question about replacing them.
        const QString path = folder.filePath(file);
        window.GetWindow().GetInstrumentMenu().ExportTo(path);
        return path;
    }

    // Declared before the window so that the folder outlives it.
    QTemporaryDir folder;
    WindowFixture window;
};

// The file's first preset imported at velocity 100, the emphasis-filter window answered by answer and then
// accepted; returns what the message after the import said (a window or message that does not come up
// fails the test as ModalAnswers fails it).
QString ImportAnsweringFilter(InstrumentFixture& fixture, const QString& file,
                              const std::function<void(EmphasisFilterDialog&)>& answer)
{
    ModalAnswers answers;
    // The lambda may hold answer by reference, because ImportFrom runs the windows before this
    // function returns. A QVERIFY that fails inside answer leaves just that callback, so the
    // window is still accepted and the import can finish.
    answers.Then(ChoosePreset(0, 100))
        .Then(
            [&answer](QWidget& widget)
            {
                auto* dialog = qobject_cast<EmphasisFilterDialog*>(&widget);
                QVERIFY(dialog);
                answer(*dialog);
                dialog->accept();
            })
        .Then(ModalAnswers::Click(QMessageBox::Ok));
    fixture.window.GetWindow().GetInstrumentMenu().ImportFrom(fixture.Path(file));
    // value(0) gives an empty string when no message came, so the caller's text check fails
    // instead of an index out of range.
    return answers.GetMessages().value(0);
}

} // namespace

// The class is declared in a .cpp file, so its moc file is included at the end; Q_OBJECT would not
// link without it. A slot with the suffix _data supplies rows for the slot of the same name, which
// runs once per row with a new fixture.
class InstrumentTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The chooser lists each preset with what it needs; the chosen one becomes a multisample with the
    // warnings shown, and one Undo takes all of it back.
    void AnImportedPresetIsOneStepOfUndo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("velocity");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("topKeys");
        // The velocity picks the layer: at 30 the preset Keys gives two zones, ending at 59 and
        // 127, and at 100 a single zone ending at 59.
        QTest::newRow("SoundFont, soft layer") << QStringLiteral("font.sf2") << 0 << 30 << QString()
                                               << QStringLiteral("Keys") << QList<int>{59, 127};
        QTest::newRow("SoundFont, loud layer") << QStringLiteral("font.sf2") << 0 << 100 << QString()
                                               << QStringLiteral("Keys") << QList<int>{59};
        QTest::newRow("SoundFont, renamed")
            << QStringLiteral("font.sf2") << 0 << 100 << QStringLiteral("Grand") << QStringLiteral("Grand")
            << QList<int>{59};
        // The preset of an SFZ file is named after the file, so strings.sfz gives strings.
        QTest::newRow("SFZ") << QStringLiteral("strings.sfz") << 0 << 100 << QString()
                             << QStringLiteral("strings") << QList<int>{64};
    }

    void AnImportedPresetIsOneStepOfUndo()
    {
        // QFETCH finds a column by its name and type, so these declarations must match the
        // addColumn calls.
        QFETCH(QString, file);
        QFETCH(int, row);
        QFETCH(int, velocity);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QList<int>, topKeys);
        InstrumentFixture fixture;
        auto& viewModel = fixture.ViewModel();
        // The pair is not empty before the import, so the counts are taken first. The new
        // multisample is appended, which makes the old count its index.
        const int samplesBefore = viewModel.GetSamples().GetCount();
        const int multisamplesBefore = viewModel.GetMultisamples().GetCount();
        ModalAnswers answers;
        answers.Then(ChoosePreset(row, velocity, typed))
            .Then(AcceptFilterForAll)
            .Then(ModalAnswers::Click(QMessageBox::Ok));
        fixture.window.GetWindow().GetInstrumentMenu().ImportFrom(fixture.Path(file));
        // No reply left over means that the chooser, the filter window and the message all came
        // up.
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QVERIFY(answers.GetMessages().value(0).contains(QStringLiteral("within these limits")));

        QCOMPARE(viewModel.GetMultisamples().GetCount(), multisamplesBefore + 1);
        auto& multisample = *viewModel.GetMultisamples()[multisamplesBefore];
        QCOMPARE(QString::fromStdWString(multisample.GetName()), name);
        QList<int> keys;
        for (const auto& zone : multisample.GetIndices())
        {
            keys.append(zone->GetTopKey());
        }
        // The lists are compared in zone order, so zones in the wrong order fail as well as wrong
        // keys.
        QCOMPARE(keys, topKeys);
        QVERIFY(viewModel.GetSamples().GetCount() > samplesBefore);

        // A single Execute has to remove the samples and the multisample together; had they been
        // separate steps, one of the two counts would still be too high.
        viewModel.GetUndoCommand().Execute({});
        QCOMPARE(viewModel.GetSamples().GetCount(), samplesBefore);
        QCOMPARE(viewModel.GetMultisamples().GetCount(), multisamplesBefore);
    }

    // The search narrows the presets by name or bank:program; the selection follows it, and nothing is
    // imported when nothing matches.
    void TheSearchNarrowsThePresets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing typed") << QString() << QStringList{"Keys", "Pad"};
        QTest::newRow("part of a name, in another case") << QStringLiteral("pA") << QStringList{"Pad"};
        // Pad is program 1 of bank 0, so both 0:1 and 1 find it and leave Keys out.
        QTest::newRow("bank and program") << QStringLiteral("0:1") << QStringList{"Pad"};
        QTest::newRow("program alone") << QStringLiteral("1") << QStringList{"Pad"};
        QTest::newRow("no match") << QStringLiteral("organ") << QStringList{};
    }

    void TheSearchNarrowsThePresets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        InstrumentFixture fixture;
        const Core::Tools::InstrumentFile file(fixture.Path(QStringLiteral("font.sf2")).toStdWString());
        // The dialog is built directly and not run modally, so this test needs no queued replies.
        InstrumentPresetDialog dialog(file, 1 << 20);
        dialog.GetSearch().setText(text);
        QTableWidget& table = dialog.GetTable();
        QStringList names;
        // The search hides rows and keeps them in the table, so rowCount still includes them and
        // the hidden ones have to be skipped.
        for (int row = 0; row < table.rowCount(); ++row)
        {
            if (!table.isRowHidden(row))
            {
                names.append(table.item(row, 1)->text());
            }
        }
        QCOMPARE(names, shown);
        // The button follows the matches: with organ typed no row is left and it is disabled.
        auto* importButton = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(importButton->isEnabled(), !shown.isEmpty());
        if (!shown.isEmpty())
        {
            // The current row has to move with the search: after pA the row of Keys is hidden, and
            // Pad must be current. GetEntry is an index into the file's entries, so it is checked
            // apart from the table row.
            QCOMPARE(table.item(table.currentRow(), 1)->text(), shown.front());
            QCOMPARE(file.GetEntries()[dialog.GetEntry()].name, shown.front().toStdWString());
            // Nothing typed, the multisample takes the chosen preset's name.
            QCOMPARE(dialog.GetMultisampleName(), shown.front());
        }
    }

    // An instrument is one choice of emphasis filter: the window asks once, for every sound, without the
    // per-file choice of a WAVE import; its coefficients store each sound, as the message after says.
    void TheEmphasisFilterIsChosenOnceForAWholeInstrument()
    {
        InstrumentFixture fixture;
        auto& viewModel = fixture.ViewModel();
        const int samplesBefore = viewModel.GetSamples().GetCount();
        const QString message = ImportAnsweringFilter(
            fixture, QStringLiteral("duo.sfz"),
            [](EmphasisFilterDialog& dialog)
            {
                QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("applyToAll")));
                bool isCaptioned = false;
                for (const QLabel* label : dialog.findChildren<QLabel*>())
                {
                    // One label with this text is enough. The 2 counts the two different sound
                    // files in duo.sfz, and duo is the file's name.
                    isCaptioned =
                        isCaptioned || label->text().contains(QStringLiteral("all 2 sounds of duo"));
                }
                QVERIFY(isCaptioned);
                auto* coefficient = qobject_cast<NumberField*>(dialog.GetForm().GetEditor(L"Coefficient1"));
                QVERIFY(coefficient);
                // The old value is selected so that 0.5 replaces it, and Return ends the edit
                // before the helper accepts the window.
                coefficient->selectAll();
                QTest::keyClicks(coefficient, QStringLiteral("0.5"));
                QTest::keyClick(coefficient, Qt::Key_Return);
            });

        QCOMPARE(viewModel.GetSamples().GetCount(), samplesBefore + 2);
        // New samples follow the old ones, so the loop starts at the old count and checks both
        // sounds of the instrument.
        for (int number = samplesBefore; number < viewModel.GetSamples().GetCount(); ++number)
        {
            QCOMPARE(viewModel.GetSamples()[number]->GetFilterCoefficient1(), 0.5);
        }
        // Two regions make the 2 zones, and their two different files make the 2 samples.
        QVERIFY2(message.contains(QStringLiteral("duo (2 zones) over 2 new samples")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("emphasis filter 0.5, ")), qPrintable(message));
    }

    // Auto in the one window lets each sound choose its own coefficients: a bass and a drum kit get
    // different pairs, and the message says so.
    void AutoChoosesForEachSoundByItsOwnSound()
    {
        InstrumentFixture fixture;
        constexpr double Rate = 32000.0;
        // Key 33 lies three octaves below key 69, which is 440 Hz, so it sounds at 440 / 8 = 55
        // Hz. That is the 55.0 passed here, and the reason for pitch_keycenter=33 below.
        WriteMono(fixture.Path(QStringLiteral("bass.wav")),
                  TestSupport::InstrumentSounds::MakeBass(55.0, 1.0, Rate), Rate);
        WriteMono(fixture.Path(QStringLiteral("drums.wav")),
                  TestSupport::InstrumentSounds::MakeDrums(1.0, Rate), Rate);
        WriteText(fixture.Path(QStringLiteral("band.sfz")),
                  "<region> sample=bass.wav hikey=e4 pitch_keycenter=33\n"
                  "<region> sample=drums.wav lokey=f4\n");
        auto& viewModel = fixture.ViewModel();
        const int samplesBefore = viewModel.GetSamples().GetCount();
        const QString message =
            ImportAnsweringFilter(fixture, QStringLiteral("band.sfz"),
                                  [](EmphasisFilterDialog& dialog)
                                  {
                                      auto* autoForEach =
                                          dialog.findChild<QCheckBox*>(QStringLiteral("autoForEach"));
                                      QVERIFY(autoForEach);
                                      autoForEach->setChecked(true);
                                      // With auto on, a single typed coefficient no longer
                                      // applies, so its field has to be disabled.
                                      QVERIFY(!dialog.GetForm().GetEditor(L"Coefficient1")->isEnabled());
                                  });

        QCOMPARE(viewModel.GetSamples().GetCount(), samplesBefore + 2);
        const auto pairOf = [&viewModel](int number)
        {
            const auto& sample = *viewModel.GetSamples()[number];
            return std::pair(sample.GetFilterCoefficient1(), sample.GetFilterCoefficient2());
        };
        // One choice shared by the whole instrument would give equal pairs. The next check is
        // needed as well, because the pairs would also differ if the bass had been left at zero
        // and the drums alone had been given coefficients.
        QVERIFY(pairOf(samplesBefore) != pairOf(samplesBefore + 1));
        QVERIFY(pairOf(samplesBefore) != std::pair(0.0, 0.0));
        QVERIFY2(message.contains(QStringLiteral("chosen for its sound")), qPrintable(message));
    }

    // A drum kit's long list of warnings goes under Show Details, all of it, so that the box fits the screen.
    void ALongListOfWarningsGoesUnderDetails()
    {
        InstrumentFixture fixture;
        std::string kit;
        for (int k = 0; k < 12; ++k)
        {
            // The twelve regions are the same on purpose: the plan built from them must hold more
            // than 8 warnings, which is checked before the import starts.
            kit += "<region> sample=tone.wav key=60 ampeg_attack=0.01\n";
        }
        WriteText(fixture.Path(QStringLiteral("kit.sfz")), kit);
        const Core::Tools::InstrumentFile file(fixture.Path(QStringLiteral("kit.sfz")).toStdWString());
        // The plan is made apart from the import but with the same preset and velocity, 0 and 100,
        // so its warnings are the list the message has to carry.
        const Core::Tools::InstrumentImportPlan plan(file.Describe(0), 100);
        QVERIFY(plan.GetWarnings().size() > 8);
        QString details;
        ModalAnswers answers;
        answers.Then(ChoosePreset(0, 100))
            .Then(AcceptFilterForAll)
            .Then(
                [&details](QWidget& widget)
                {
                    // The details are read before the click, while the box is still open. The
                    // ready-made Click reply would press the button without handing them over.
                    auto* box = qobject_cast<QMessageBox*>(&widget);
                    QVERIFY(box);
                    details = box->detailedText();
                    box->button(QMessageBox::Ok)->click();
                });
        fixture.window.GetWindow().GetInstrumentMenu().ImportFrom(fixture.Path(QStringLiteral("kit.sfz")));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        const QString message = answers.GetMessages().value(0);
        QVERIFY2(message.contains(QStringLiteral("more, under Show Details")), qPrintable(message));
        // Fewer than 16 line breaks means at most 16 lines of text in the box itself.
        QVERIFY(message.count(QLatin1Char('\n')) < 16);
        QStringList expected;
        for (const std::wstring& warning : plan.GetWarnings())
        {
            expected.append(QString::fromStdWString(warning));
        }
        // The whole text is compared, so a warning that is dropped, cut short or moved fails the
        // test.
        QCOMPARE(details, expected.join(QLatin1Char('\n')));
    }

    // Cancelling the emphasis-filter window leaves the pair as it was: no samples and no multisample over
    // samples that are not there.
    void ACancelledFilterWindowAddsNothing()
    {
        InstrumentFixture fixture;
        auto& viewModel = fixture.ViewModel();
        const int samplesBefore = viewModel.GetSamples().GetCount();
        const int multisamplesBefore = viewModel.GetMultisamples().GetCount();
        ModalAnswers answers;
        // No third reply is queued, because a cancelled import shows no message; the last check
        // confirms that.
        answers.Then(ChoosePreset(0, 100)).Then(ModalAnswers::Reject());
        fixture.window.GetWindow().GetInstrumentMenu().ImportFrom(fixture.Path(QStringLiteral("duo.sfz")));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(viewModel.GetSamples().GetCount(), samplesBefore);
        QCOMPARE(viewModel.GetMultisamples().GetCount(), multisamplesBefore);
        QVERIFY(answers.GetMessages().isEmpty());
    }

    // The selected multisample goes out in either format and reads back with its zones' keys.
    void AnExportReadsBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("SFZ") << QStringLiteral("out.sfz");
        QTest::newRow("SoundFont") << QStringLiteral("out.sf2");
    }

    void AnExportReadsBack()
    {
        QFETCH(QString, file);
        ExportFixture fixture;
        const QString path = fixture.Export(file);

        // The program's own instrument reader opens the file, so one check serves both formats and
        // covers writing and reading together.
        const Core::Tools::InstrumentFile written(path.toStdWString());
        const auto description = written.Describe(0);
        QCOMPARE(description.regions.size(), std::size_t{2});
        // The two top keys are one apart, so zones that were swapped or given the same key would
        // show.
        QCOMPARE(description.regions[0].highKey, 60);
        QCOMPARE(description.regions[1].highKey, 61);
    }

    // Files of an earlier export are replaced only when the user says so; the question names them.
    void AnEarlierExportIsReplacedOnlyOnReplace_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("named");
        // The column holds an int, so the button is stored as one and cast back when the reply is
        // queued.
        QTest::newRow("SFZ, cancelled") << QStringLiteral("out.sfz") << int{QMessageBox::Cancel}
                                        << QStringLiteral("3 files of an earlier export");
        QTest::newRow("SFZ, replaced") << QStringLiteral("out.sfz") << int{QMessageBox::Yes}
                                       << QStringLiteral("3 files of an earlier export");
        // The line breaks around the name require it to stand on a line of its own in the
        // question.
        QTest::newRow("SoundFont, cancelled")
            << QStringLiteral("out.sf2") << int{QMessageBox::Cancel} << QStringLiteral("\nout.sf2\n");
    }

    void AnEarlierExportIsReplacedOnlyOnReplace()
    {
        QFETCH(QString, file);
        QFETCH(int, button);
        QFETCH(QString, named);
        ExportFixture fixture;
        // No reply is queued for this first export, because there is nothing yet to replace and so
        // no question.
        const QString path = fixture.Export(file);
        // The file is opened anew at each call, so the result is what is on disk at that moment.
        const auto read = [&path]
        {
            std::ifstream stream(path.toStdString(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(stream), {});
        };
        const std::string before = read();

        // Without this change the second export could write the same bytes, and a replaced file
        // would look like one left alone.
        fixture.window.GetViewModel().GetMultisamples()[0]->GetIndices()[0]->SetLevel(-6);
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(static_cast<QMessageBox::StandardButton>(button)));
        fixture.Export(file);
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        const QString question = answers.GetMessages().value(0);
        QVERIFY2(question.contains(named) && question.contains(fixture.folder.path()), qPrintable(question));
        // One comparison checks both directions: Yes has to change the bytes, and Cancel has to
        // keep them.
        QCOMPARE(read() != before, button == QMessageBox::Yes);
    }
};

VELMORA_DESKTOP_TEST(InstrumentTests);

} // namespace Velmora::Desktop::Testing

#include "InstrumentTests.moc"
