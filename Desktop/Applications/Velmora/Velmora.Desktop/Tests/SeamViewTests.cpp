/*
 * Checks the loop seam dialog against sines whose seams are known in advance. Each test writes an
 * image of such sines into a temporary folder, opens it in a main window, builds the dialog for
 * sample 0, then reads its summary, curves and buttons or clicks through them. Edits are checked
 * in the image behind the window rather than in the dialog alone, and then undone. Loop start 2000
 * gives a clean seam and 2050 a clicking one.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"
#include "Dialogs/LoopSeamDialog.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Tools/LoopSeam.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/SeamView.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::DataModels::SampleImage;

// Forty whole periods of 100 points, so where a loop starts alone decides whether it is seamless.
constexpr std::uint32_t SineLength = 4000;

// Sines of 100 points per period, one sample per name, each looping from loop to its last point, saved
// into folder and opened; with copyFirst the first sample is then copied, sharing its data.
void OpenSines(WindowFixture& fixture, const QString& folder, const std::vector<std::wstring>& names,
               std::uint32_t loop, bool oneShot = false, bool copyFirst = false)
{
    SampleImage image;
    std::vector<float> sound(SineLength);
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        sound[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 100.0));
    }
    std::vector<std::uint8_t> bytes(sound.size());
    // One byte per point: the buffer is as long as the sound.
    image.EncodeSampleData(0, 0, sound.begin(), sound.end(), bytes.begin());
    for (std::size_t id = 0; id < names.size(); ++id)
    {
        // Moved onto its data, which follows the sample before.
        const SampleImage::Sample record(0, 0, false, oneShot, false, 0, 0, 0, 0, loop, SineLength - 1, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, names[id]);
        // The record's addresses count from the sample's own data; with two names the second
        // sample ends up at 4000 to 7999.
        image.InsertSample(record, bytes.begin(), bytes.end(), static_cast<int>(id));
    }
    if (copyFirst)
    {
        // The copy goes behind the last sample, so with one name it is sample 1.
        image.CopySample(0, static_cast<int>(names.size()));
    }
    // Saved first, because the window loads the image from the folder.
    image.Save(folder.toStdWString());
    fixture.GetWindow().OpenFolder(folder);
}

QPushButton& ButtonNamed(LoopSeamDialog& dialog, const QString& accessibleName)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
    {
        if (button->accessibleName() == accessibleName)
        {
            return *button;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no button named %1").arg(accessibleName)), __FILE__, __LINE__);
    // qFail only records the failure and returns, so the throw is what leaves a function that has
    // no button to return.
    throw std::logic_error("no such button");
}

// The image the window itself works on, so edits made through the dialog and their undo show up in
// it.
const SampleImage& ImageOf(WindowFixture& fixture)
{
    return fixture.GetViewModel().GetMainDataModel().GetSampleImage();
}

} // namespace

// Every test makes its own folder, window and dialog, in that order, so that they are destroyed in
// reverse and no undo history carries over.
class SeamViewTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A loop of whole periods plays across its jump what the sound itself would: both lines are one.
    void AWholePeriodLoopDrawsOneLineAndAHalfPeriodMoreTwo()
    {
        // The loop runs to point 3999: from 2000 it is 2000 points or 20 periods, from 2050 it is
        // 1950 points or 19.5 periods.
        for (const auto& [loop, isSeamless] : {std::pair<std::uint32_t, bool>{2000, true}, {2050, false}})
        {
            QTemporaryDir folder;
            WindowFixture fixture;
            OpenSines(fixture, folder.path(), {L"Sine"}, loop);
            LoopSeamDialog dialog(fixture.GetViewModel(), 0);
            dialog.resize(600, 300);
            const SeamView& view = dialog.GetView();
            // 5 ms at 48 kHz either side of the jump.
            QCOMPARE(view.GetPlayed().size(), std::size_t{480});
            // 240 points before the jump and 240 after it.
            QCOMPARE(view.GetOwn().size(), std::size_t{480});
            double largest = 0.0;
            for (std::size_t i = 0; i < view.GetPlayed().size(); ++i)
            {
                // Sines of amplitude 0.5 in opposite phase are up to 1.0 apart, far beyond the
                // 0.01 allowed below.
                largest = std::max(largest, static_cast<double>(std::abs(view.GetPlayed()[i] - view.GetOwn()[i])));
            }
            QCOMPARE(largest < 0.01, isSeamless);
            QCOMPARE(dialog.GetSummary().contains(QStringLiteral("may click")), !isSeamless);
            QCOMPARE(view.GetCurve(view.GetPlayed()).size(), qsizetype{480});
        }
    }

    void AOneShotSampleHasNoSeam()
    {
        QTemporaryDir folder;
        WindowFixture fixture;
        // The loop address is still 2000; only the one-shot flag takes the seam away.
        OpenSines(fixture, folder.path(), {L"Sine"}, 2000, true);
        LoopSeamDialog dialog(fixture.GetViewModel(), 0);
        QVERIFY(dialog.GetSummary().contains(QStringLiteral("does not loop")));
        QVERIFY(dialog.GetView().GetPlayed().empty());
        QVERIFY(!ButtonNamed(dialog, QStringLiteral("Find loop")).isEnabled());
    }

    // A loop half a period off clicks; the loop found is whole periods long, set on both sides of the pair
    // at once, and one Undo puts both back.
    void FindLoopSetsTheChosenLoopOnBothSidesAsOneStep()
    {
        QTemporaryDir folder;
        WindowFixture fixture;
        // Two names ending in -L and -R make samples 0 and 1 the sides of one pair.
        OpenSines(fixture, folder.path(), {L"Tone-L", L"Tone-R"}, 2050);
        auto& viewModel = fixture.GetViewModel();
        LoopSeamDialog dialog(viewModel, 0);
        QVERIFY(dialog.GetSummary().contains(QStringLiteral("may click")));
        ButtonNamed(dialog, QStringLiteral("Find loop")).click();
        QListWidget& candidates = dialog.GetCandidates();
        // A failed QVERIFY leaves the test, so item 0 exists below.
        QVERIFY(candidates.count() > 1);
        QVERIFY2(candidates.item(0)->text().contains(QStringLiteral(" dB")), qPrintable(candidates.item(0)->text()));
        // The search chooses nothing by itself; the button waits for a current row.
        QVERIFY(!ButtonNamed(dialog, QStringLiteral("Set the chosen loop")).isEnabled());
        candidates.setCurrentRow(0);
        ButtonNamed(dialog, QStringLiteral("Set the chosen loop")).click();

        const auto& samples = ImageOf(fixture).GetSamples();
        // The end address is the last point played, hence the 1: 2050 to 3999 is 1950 points,
        // which would fail the check below.
        const std::uint32_t length = samples[0]->GetEndAddress() - samples[0]->GetLoopAddress() + 1;
        QCOMPARE(length % 100, std::uint32_t{0});
        for (const std::uint32_t side : {0u, 1u})
        {
            // Sample 0 starts at 0, so its addresses are offsets already, while the other side's
            // start of 4000 must be taken off: loop 2000 on the left matches 6000 on the right.
            QCOMPARE(samples[side]->GetLoopAddress() - samples[side]->GetStartAddress(),
                     samples[0]->GetLoopAddress());
            QCOMPARE(samples[side]->GetEndAddress() - samples[side]->GetStartAddress(), samples[0]->GetEndAddress());
        }
        QVERIFY2(!dialog.GetSummary().contains(QStringLiteral("may click")), qPrintable(dialog.GetSummary()));

        viewModel.GetUndoCommand().Execute({});
        for (const std::uint32_t side : {0u, 1u})
        {
            // Back to 2050 and 6050, with the ends at 3999 and 7999.
            QCOMPARE(samples[side]->GetLoopAddress(), side * SineLength + 2050);
            QCOMPARE(samples[side]->GetEndAddress(), side * SineLength + SineLength - 1);
        }
        // Nothing is left to undo, so both sides were one step.
        QVERIFY(!viewModel.GetUndoCommand().CanExecute({}));
    }

    // The copy plays the crossfaded data too: the window names it and changes nothing unless the sample
    // takes its own copy first, which the copy keeps its sound through and one Undo takes back.
    void CrossfadeOfSharedDataAsksForTheSamplesOwnCopy()
    {
        QTemporaryDir folder;
        WindowFixture fixture;
        OpenSines(fixture, folder.path(), {L"Pad"}, 2050, false, true);
        auto& viewModel = fixture.GetViewModel();
        const SampleImage& image = ImageOf(fixture);
        // Copied out, since the crossfade may change the image's data before the comparison below.
        const std::vector<std::uint8_t> before(image.GetSampleData().begin(), image.GetSampleData().begin() + SineLength);
        // Measured before any change; a lower value means a quieter seam.
        const double clicking = *Core::Tools::LoopSeam::OfSample(image, 0);
        LoopSeamDialog dialog(viewModel, 0);
        {
            // Must exist before the click, which does not return until the message box is
            // answered. The block ends its life early, so an answer left unused fails here and not
            // in the next step.
            ModalAnswers answers;
            answers.Then(ModalAnswers::Click(QMessageBox::No));
            ButtonNamed(dialog, QStringLiteral("Crossfade the seam")).click();
            QCOMPARE(answers.GetMessages().size(), qsizetype{1});
            const QString& message = answers.GetMessages().front();
            QVERIFY2(message.contains(QStringLiteral("which sample 1 Pad copied also play")), qPrintable(message));
            // Answering No leaves no step behind.
            QVERIFY(!viewModel.GetUndoCommand().CanExecute({}));
        }
        {
            ModalAnswers answers;
            answers.Then(ModalAnswers::Click(QMessageBox::Yes));
            ButtonNamed(dialog, QStringLiteral("Crossfade the seam")).click();
        }
        const auto& samples = image.GetSamples();
        // The copy stays on the shared points from 0 on, while sample 0 moves to its own 4000
        // points behind them.
        QCOMPARE(samples[1]->GetStartAddress(), std::uint32_t{0});
        QCOMPARE(samples[0]->GetStartAddress(), SineLength);
        // The shared bytes are unchanged, so the copy sounds as before.
        QVERIFY(std::equal(before.begin(), before.end(), image.GetSampleData().begin()));
        // A jump into the opposite phase cannot become seamless, but far quieter.
        QVERIFY2(*Core::Tools::LoopSeam::OfSample(image, 0) < clicking - 10.0, qPrintable(dialog.GetSummary()));

        viewModel.GetUndoCommand().Execute({});
        QCOMPARE(samples[0]->GetStartAddress(), std::uint32_t{0});
        // The added points go too, not just the address that led to them.
        QCOMPARE(image.GetActualSampleDataSize(), SineLength);
        // Taking the own copy and crossfading it were one step.
        QVERIFY(!viewModel.GetUndoCommand().CanExecute({}));
    }
};

VELMORA_DESKTOP_TEST(SeamViewTests);

} // namespace Velmora::Desktop::Testing

#include "SeamViewTests.moc"
