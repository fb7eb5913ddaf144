/*
 * Checks the plan that lowers sample rates until new samples fit into the free sample memory.
 * FitFixture opens a pair that leaves a given number of bytes free; a test then adds a WAVE file
 * or a SoundFont preset and answers the windows from a queue filled beforehand. AnswerPlan copies
 * what the plan dialog shows into a ShownPlan before closing it, so the test can compare it
 * afterwards. The stored length is then compared with the planned one, and a single Undo must
 * bring back the old sample count.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/ImageFormat.h"
#include "Dialogs/DialogPresenter.h"
#include "Dialogs/FitPlanDialog.h"
#include "Dialogs/InstrumentPresetDialog.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/ToneFile.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Tools/Tests/SoundFontFixture.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/InstrumentMenu.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// The plan as the dialog shows it, handed over, then Import or Cancel as the row says.
struct ShownPlan
{
    // One entry for each row of the plan's table, in row order, as is the list of bytes.
    QStringList rates;
    QStringList bytes;
    QString summary;
    bool canImport = false;
};

// The result is held by reference and filled only when the dialog appears, so it has to outlive
// the queued answer.
ModalAnswers::Answer AnswerPlan(ShownPlan& shown, bool isAccepted)
{
    return [&shown, isAccepted](QWidget& widget)
    {
        auto* dialog = qobject_cast<FitPlanDialog*>(&widget);
        QVERIFY(dialog);
        for (int row = 0; row < dialog->GetTable().rowCount(); ++row)
        {
            shown.rates.append(dialog->GetTable().item(row, 1)->text());
            shown.bytes.append(dialog->GetTable().item(row, 3)->text());
        }
        shown.summary = dialog->GetSummary().text();
        shown.canImport = dialog->GetImportButton().isEnabled();
        // Closes the dialog directly rather than through the Import button, so it can be accepted
        // even while that button is disabled, as the row "cannot fit" does.
        isAccepted ? dialog->accept() : dialog->reject();
    };
}

// A pair with this many bytes of sample memory free, open in the window.
struct FitFixture
{
    explicit FitFixture(std::uint32_t freeByteCount)
    {
        // One sample fills the rest of the data area, at one byte per point. The free count must
        // stay below DataAreaSize, since the subtraction is unsigned and would wrap around.
        WritePair(folder.path(), {Core::DataModels::ImageFormat::DataAreaSize - freeByteCount}, {});
        window.GetWindow().OpenFolder(folder.path());
    }

    QString Path(const QString& name) const { return files.filePath(name); }
    Core::ViewModels::MainWindowViewModel& ViewModel() { return window.GetViewModel(); }
    int SampleCount() { return ViewModel().GetSamples().GetCount(); }

    // Members are destroyed in reverse order, so the window goes before the folders it works on.
    QTemporaryDir folder;
    QTemporaryDir files;
    WindowFixture window;
};

} // namespace

class FitPlanTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // WAVE files that do not fit at their own rates bring up the plan (500 bytes free), and so does Add
    // WAVE to Fit for files that fit: accepted, the file goes in at the planned rate as one step of Undo;
    // cancelled, or when even the lowest rate does not fit, nothing changes.
    void AddedFilesShowThePlanWhenTheyDoNotFitOrWhenAsked_data()
    {
        QTest::addColumn<bool>("isAsked");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("isAccepted");
        QTest::addColumn<QString>("plannedRate");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("storedPoints");
        // 600 points need 600 bytes at 48000 and do not fit into 500. At 32000 they shrink to 600
        // * 32 / 48 = 400, which does.
        QTest::newRow("needs it, accepted") << false << 600 << 48000 << true << QStringLiteral("32000")
                                            << QStringLiteral("400 bytes of 500 free") << 400;
        QTest::newRow("needs it, cancelled") << false << 600 << 48000 << false << QStringLiteral("32000")
                                             << QStringLiteral("400 bytes of 500 free") << 0;
        // The plan stays at 16000, where 1000 points exceed the 500 free bytes by 500. Accepting
        // is tried all the same and must store nothing.
        QTest::newRow("cannot fit") << false << 1000 << 16000 << true << QStringLiteral("16000")
                                    << QStringLiteral("500 bytes are missing") << 0;
        // 300 points fit as they are, so the plan appears only because it was asked for, and it
        // keeps the rate.
        QTest::newRow("fits, asked") << true << 300 << 48000 << true << QStringLiteral("48000")
                                     << QStringLiteral("300 bytes of 500 free, with no loss") << 300;
    }

    void AddedFilesShowThePlanWhenTheyDoNotFitOrWhenAsked()
    {
        QFETCH(bool, isAsked);
        QFETCH(int, points);
        QFETCH(int, rate);
        QFETCH(bool, isAccepted);
        QFETCH(QString, plannedRate);
        QFETCH(QString, summary);
        QFETCH(int, storedPoints);
        FitFixture fixture(500);
        TestSupport::ToneFile::Write(fixture.Path(QStringLiteral("tone.wav")).toStdString(),
                                     static_cast<std::size_t>(points), rate);
        const int before = fixture.SampleCount();
        ShownPlan shown;
        ModalAnswers answers;
        answers.Then(AnswerPlan(shown, isAccepted));
        // A second window follows the plan only when the import goes ahead. Queuing an answer for
        // it in the other cases would leave that answer unused and fail the count below.
        if (storedPoints > 0)
        {
            answers.Then(ModalAnswers::Accept());
        }
        const QString file = fixture.Path(QStringLiteral("tone.wav"));
        if (isAsked)
        {
            // The file has to be set before the command runs, as the command asks for it while
            // executing.
            fixture.window.GetWindow().GetPresenter().AnswerNextOpenFileRequest({file.toStdWString()});
            fixture.ViewModel().GetAppendFittedSampleCommand().Execute({});
        }
        else
        {
            fixture.window.GetWindow().DropFiles({file}, -1, false);
        }
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(shown.rates, QStringList{plannedRate});
        QVERIFY2(shown.summary.contains(summary), qPrintable(shown.summary));
        // A cancelled plan could still have been imported, so the button is enabled there too.
        // Only "cannot fit", accepted with nothing stored, expects it disabled.
        QCOMPARE(shown.canImport, storedPoints > 0 || !isAccepted);
        // Nothing was added in these cases, so there is no new sample to measure and no step to
        // undo.
        if (storedPoints == 0)
        {
            QCOMPARE(fixture.SampleCount(), before);
            return;
        }
        QCOMPARE(fixture.SampleCount(), before + 1);
        // The count before the import is also the index of the first sample added after it.
        const auto& sample = *fixture.ViewModel().GetSamples()[before];
        // The end address belongs to the sample, hence the 1 added to get its length.
        QCOMPARE(static_cast<int>(sample.GetEndAddress() - sample.GetStartAddress() + 1), storedPoints);
        fixture.ViewModel().GetUndoCommand().Execute({});
        QCOMPARE(fixture.SampleCount(), before);
    }

    // The preset chooser's rate choice: a fixed rate counts the bytes at that rate; a fit lets a preset
    // that does not fit at its own rates be chosen and shows the plan before the import (the stereo pad,
    // 600 bytes at 32 kHz, into 500 free: 24 kHz).
    void AFittedPresetShowsThePlanBeforeTheImport()
    {
        FitFixture fixture(500);
        const QString font = fixture.Path(QStringLiteral("font.sf2"));
        TestSupport::WriteBytes(font.toStdString(), Core::Tools::Tests::MakeSoundFontFixture().Build());
        const int before = fixture.SampleCount();
        QStringList padBytes;
        ShownPlan shown;
        ModalAnswers answers;
        answers
            .Then(
                [&padBytes](QWidget& widget)
                {
                    auto* dialog = qobject_cast<InstrumentPresetDialog*>(&widget);
                    QVERIFY(dialog);
                    // Row 1 is the stereo pad. Its size in column 5 is read three times: at its
                    // own rate, at a fixed 16000, which halves 600 bytes to 300, and with fitting,
                    // where it is 600 again but no longer refused.
                    dialog->GetTable().selectRow(1);
                    padBytes.append(dialog->GetTable().item(1, 5)->text());
                    dialog->GetRateChoice().setCurrentIndex(1);
                    // Set after the choice of a fixed rate, so that the size read next reflects
                    // this rate.
                    dialog->GetRateBox().setValue(16000);
                    padBytes.append(dialog->GetTable().item(1, 5)->text());
                    dialog->GetRateChoice().setCurrentIndex(2);
                    padBytes.append(dialog->GetTable().item(1, 5)->text());
                    dialog->accept();
                })
            .Then(AnswerPlan(shown, true))
            .Then(ModalAnswers::Accept())
            .Then(ModalAnswers::Accept());
        fixture.window.GetWindow().GetInstrumentMenu().ImportFrom(font);
        QCOMPARE(padBytes, (QStringList{QStringLiteral("600 bytes (0.01 s), does not fit"),
                                        QStringLiteral("300 bytes (0.01 s)"),
                                        QStringLiteral("600 bytes (0.01 s), to be fitted")}));
        // At 24000 the pad takes 600 * 24 / 32 = 450 bytes, which fits into 500. Both channels
        // share one row of the plan.
        QCOMPARE(shown.rates, QStringList{QStringLiteral("24000")});
        QCOMPARE(shown.bytes, QStringList{QStringLiteral("450")});
        // The stereo pad is stored as two samples, one for each channel, so each gets half of the
        // 450 bytes, which is 225 points.
        QCOMPARE(fixture.SampleCount(), before + 2);
        const auto& left = *fixture.ViewModel().GetSamples()[before];
        QCOMPARE(static_cast<int>(left.GetEndAddress() - left.GetStartAddress() + 1), 225);
        // One Undo has to remove both channels together.
        fixture.ViewModel().GetUndoCommand().Execute({});
        QCOMPARE(fixture.SampleCount(), before);
    }
};

VELMORA_DESKTOP_TEST(FitPlanTests);

} // namespace Velmora::Desktop::Testing

#include "FitPlanTests.moc"
