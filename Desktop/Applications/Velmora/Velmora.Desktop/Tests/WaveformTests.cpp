#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "Binding/FieldForm.h"
#include "DataModels/SampleImage.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/MarkerLabelLayout.h"
#include "Views/MinMaxPyramid.h"
#include "Views/TimeRuler.h"
#include "Views/WaveformView.h"
#include "Windows/EditorPanel.h"
#include "Windows/MainWindow.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using AddressField = WaveformView::AddressField;

struct WaveformFixture
{
    // One sample of 1000 points: start, loop and offsets at 0, end at 999, a sine of 64 points per period.
    WaveformFixture()
    {
        WritePair(folder.path(), {1000}, {});
        window.GetWindow().OpenFolder(folder.path());
        window.GetViewModel().SetSelectedSample(window.GetViewModel().GetSamples()[0]);
        QCoreApplication::processEvents();
    }

    WaveformView& View() { return window.GetWindow().GetWaveformPane().GetView(); }
    Core::ViewModels::SampleViewModel& Sample() { return *window.GetViewModel().GetSamples()[0]; }

    QTemporaryDir folder;
    WindowFixture window;
};

} // namespace

class WaveformTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every range, ragged ends included, gives the extremes a plain scan gives.
    void ThePyramidAgreesWithAScan_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("shorter than a block") << 7;
        QTest::newRow("whole blocks") << 4096;
        QTest::newRow("ragged") << 10007;
    }

    void ThePyramidAgreesWithAScan()
    {
        QFETCH(int, count);
        std::mt19937 generator(static_cast<unsigned>(count));
        std::uniform_real_distribution<float> values(-1.0f, 1.0f);
        std::vector<float> data(static_cast<std::size_t>(count));
        std::generate(data.begin(), data.end(), [&] { return values(generator); });
        MinMaxPyramid pyramid;
        pyramid.Build(count,
                      [&data](std::int64_t position) { return data[static_cast<std::size_t>(position)]; });
        std::uniform_int_distribution<int> positions(0, count - 1);
        for (int query = 0; query < 500; ++query)
        {
            int first = positions(generator);
            int last = positions(generator);
            if (first > last)
            {
                std::swap(first, last);
            }
            const auto [lowest, highest] = std::minmax_element(data.begin() + first, data.begin() + last + 1);
            const MinMaxPyramid::Range range = pyramid.Query(first, last + 1);
            QCOMPARE(range.minimum, *lowest);
            QCOMPARE(range.maximum, *highest);
        }
    }

    // Dragging the start marker goes through the row's setter: the loop and the offsets, which lay below the
    // new start, move along, and the editor panel shows it.
    void DraggingTheStartMovesTheAddressesBelowIt()
    {
        WaveformFixture fixture;
        WaveformView& view = fixture.View();
        QCOMPARE(view.GetPointCount(), 1000);
        const QPoint start(static_cast<int>(view.ToX(0)), 5);
        QCOMPARE(view.MarkerAt(start), std::optional<AddressField>(AddressField::Start));
        const QPoint target(static_cast<int>(view.ToX(300)), 5);
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        QTest::mouseMove(&view, target);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, target);
        const std::uint32_t moved = fixture.Sample().GetStartAddress();
        QVERIFY(std::abs(static_cast<int>(moved) - 300) <= 2);
        QCOMPARE(fixture.Sample().GetLoopAddress(), moved);
        QCOMPARE(fixture.Sample().GetOffset8Address(), moved);
        QCOMPARE(fixture.Sample().GetEndAddress(), std::uint32_t{999});
        auto* loop = qobject_cast<NumberField*>(fixture.window.GetWindow()
                                                    .GetEditorPanel()
                                                    .GetForm(EditorPanel::SampleTab)
                                                    .GetEditor(L"LoopAddress"));
        QCOMPARE(loop->text().toUInt(), moved);
    }

    // While the sample shown plays, the playhead follows where playback stands inside it; it goes with
    // Stop.
    void ThePlayheadFollowsPlayback()
    {
        WaveformFixture fixture;
        WaveformView& view = fixture.View();
        auto& viewModel = fixture.window.GetViewModel();
        QVERIFY(!view.GetPlayheadAddress().has_value());
        viewModel.SetIsSamplePlaybackEnabled(true);
        fixture.Sample().GetStartSamplePlaybackFromStartAddressCommand().Execute({});
        QTRY_VERIFY(view.GetPlayheadAddress().has_value());
        const std::uint32_t first = *view.GetPlayheadAddress();
        QVERIFY(first <= 999);
        QTRY_VERIFY(view.GetPlayheadAddress().value_or(first) != first);
        QVERIFY(*view.GetPlayheadAddress() <= 999);
        fixture.Sample().GetStopSamplePlaybackCommand().Execute({});
        QTRY_VERIFY(!view.GetPlayheadAddress().has_value());
        viewModel.SetIsSamplePlaybackEnabled(false);
    }

    // The end marker cannot be dragged beyond the sample's data: the row keeps it inside.
    void TheEndStaysInsideTheData()
    {
        WaveformFixture fixture;
        WaveformView& view = fixture.View();
        fixture.Sample().SetEndAddress(500);
        const QPoint end(static_cast<int>(view.ToX(500)), 5);
        QCOMPARE(view.MarkerAt(end), std::optional<AddressField>(AddressField::End));
        QTest::mousePress(&view, Qt::LeftButton, {}, end);
        QTest::mouseMove(&view, QPoint(view.width() + 50, 5));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(view.width() + 50, 5));
        QCOMPARE(fixture.Sample().GetEndAddress(), std::uint32_t{999});
    }

    // A marker's menu moves it to the zero crossings on either side, as far as the row allows.
    void TheMarkerMenuMovesToZeroCrossings()
    {
        WaveformFixture fixture;
        auto& viewModel = fixture.window.GetViewModel();
        fixture.Sample().SetLoopAddress(40);
        const std::unique_ptr<QMenu> menu = fixture.View().MakeMarkerMenu(AddressField::Loop);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        const auto next = static_cast<int>(fixture.Sample().GetLoopAddress());
        QVERIFY(next > 40);
        QVERIFY(viewModel.GetSampleData(next - 1) * viewModel.GetSampleData(next) <= 0.0);
        menu->actions().at(0)->trigger();
        QVERIFY(static_cast<int>(fixture.Sample().GetLoopAddress()) < next);
        // The start is at the beginning of the data: it cannot move further back.
        const std::unique_ptr<QMenu> startMenu = fixture.View().MakeMarkerMenu(AddressField::Start);
        QVERIFY(!startMenu->actions().at(0)->isEnabled());
        QCOMPARE(startMenu->actions().size(), 4);
    }

    // Zooming keeps the point under the cursor in place and never goes beyond the whole sample.
    void ZoomKeepsThePointUnderTheCursor()
    {
        WaveformFixture fixture;
        WaveformView& view = fixture.View();
        const double x = view.width() / 3.0;
        const std::uint32_t before = view.ToAddress(x);
        view.ZoomBy(8.0, x);
        QVERIFY(std::abs(static_cast<int>(view.ToAddress(x)) - static_cast<int>(before)) <= 1);
        QVERIFY(view.GetVisiblePointCount() < 1000.0 / 4);
        view.ZoomBy(1.0 / 64, x);
        QCOMPARE(view.GetFirstPosition(), 0.0);
        QVERIFY(view.GetVisiblePointCount() >= 1000.0 - 1e-9);
    }

    // Choosing a zone, in the list or by a key of the strip, puts the sample it plays in the waveform.
    void TheSelectedZoneShowsItsSample()
    {
        QTemporaryDir folder;
        WritePair(folder.path(), {1000, 2000}, {{1, 0}});
        WindowFixture window;
        window.GetWindow().OpenFolder(folder.path());
        auto& viewModel = window.GetViewModel();
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        for (const int zone : {0, 1})
        {
            auto& multisample = *viewModel.GetMultisamples()[0];
            multisample.SetSelectedIndex(multisample.GetIndices()[zone]);
            QCoreApplication::processEvents();
            QCOMPARE(window.GetWindow().GetWaveformPane().GetView().GetSample(),
                     viewModel.GetSamples()[1 - zone]);
        }
    }

    // Labels at one place, in clusters, at both edges and scattered: none covers another, all lie inside
    // the view, and labels that had room stay centred on their markers.
    void MarkerLabelsNeverCoverEachOther()
    {
        constexpr double Width = 14.0;
        constexpr double ViewWidth = 400.0;
        std::mt19937 generator(17);
        std::uniform_real_distribution<double> anywhere(-20.0, ViewWidth + 20.0);
        std::vector<std::vector<double>> layouts{std::vector<double>(11, 0.0),
                                                 std::vector<double>(11, ViewWidth),
                                                 {100.0, 101.0, 102.0, 300.0},
                                                 {0.0, ViewWidth, 200.0}};
        for (int random = 0; random < 200; ++random)
        {
            std::vector<double> centres(1 + random % 11);
            std::generate(centres.begin(), centres.end(), [&] { return anywhere(generator); });
            layouts.push_back(centres);
        }
        for (const std::vector<double>& centres : layouts)
        {
            std::vector<double> lefts = MarkerLabelLayout::Place(centres, Width, ViewWidth);
            QCOMPARE(lefts.size(), centres.size());
            for (std::size_t label = 0; label < lefts.size(); ++label)
            {
                QVERIFY(lefts[label] >= 0.0 && lefts[label] + Width <= ViewWidth + 1e-9);
                const bool hasRoom = std::none_of(centres.begin(), centres.end(),
                                                  [&](double other) {
                                                      return &other != &centres[label] &&
                                                             std::abs(other - centres[label]) < Width;
                                                  });
                if (hasRoom && centres[label] >= Width / 2 && centres[label] <= ViewWidth - Width / 2)
                {
                    QCOMPARE(lefts[label], centres[label] - Width / 2);
                }
            }
            std::sort(lefts.begin(), lefts.end());
            for (std::size_t label = 1; label < lefts.size(); ++label)
            {
                QVERIFY2(lefts[label] - lefts[label - 1] >= Width - 1e-9, "two labels overlap");
            }
        }
    }

    // The step is the least of 1, 2 and 5 times a power of ten that keeps labels apart; labels have the
    // decimals the step needs.
    void TheRulerTicksInSecondsAndMilliseconds_data()
    {
        QTest::addColumn<double>("secondsPerPixel");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("secondLabel");
        QTest::newRow("a long sample") << 0.1 << 10.0 << QStringLiteral("10 s");
        QTest::newRow("seconds") << 0.005 << 0.5 << QStringLiteral("0.5 s");
        QTest::newRow("milliseconds") << 1.0 / 48000 << 0.002 << QStringLiteral("0.002 s");
        QTest::newRow("zoomed in to points") << 1.0 / 48000 / 64 << 0.00005 << QStringLiteral("0.00005 s");
    }

    void TheRulerTicksInSecondsAndMilliseconds()
    {
        QFETCH(double, secondsPerPixel);
        QFETCH(double, step);
        QFETCH(QString, secondLabel);
        QCOMPARE(TimeRuler::Step(secondsPerPixel), step);
        const std::vector<TimeRuler::Tick> ticks = TimeRuler::Ticks(0.0, secondsPerPixel, 800.0);
        QVERIFY(ticks.size() >= 2);
        QCOMPARE(ticks[0].label, TimeRuler::Format(0.0, step));
        QCOMPARE(ticks[1].label, secondLabel);
        QVERIFY(ticks[1].x - ticks[0].x >= TimeRuler::LeastTickDistance - 1e-9);
        // A view that starts between ticks puts the first at the next multiple of the step.
        const std::vector<TimeRuler::Tick> shifted = TimeRuler::Ticks(step / 2, secondsPerPixel, 800.0);
        QVERIFY(std::abs(shifted[0].seconds - step) < step * 1e-9);
        QVERIFY(std::abs(shifted[0].x - step / 2 / secondsPerPixel) < 1e-6);
    }

    // A marker's tooltip gives its address absolute, from the start and in time; vertical zoom stays
    // between full scale and 64 times it.
    void MarkersSayTheirAddressFromTheStartAndTheWaveZoomsVertically()
    {
        WaveformFixture fixture;
        fixture.Sample().SetEndAddress(999);
        fixture.Sample().SetStartAddress(100);
        fixture.Sample().SetLoopAddress(580);
        WaveformView& view = fixture.View();
        const double rate =
            Core::DataModels::SampleImage::ConvertPitchToSamplingRate(fixture.Sample().GetPitch());
        QCOMPARE(
            view.DescribeAddress(AddressField::Loop),
            QStringLiteral("Loop at 580, start + 480 points, %1").arg(TimeRuler::Format(480 / rate, 0.001)));
        QCOMPARE(view.DescribeAddress(AddressField::Start),
                 QStringLiteral("Start at 100, start + 0 points, 0.000 s"));
        view.ZoomAmplitudeBy(0.5);
        QCOMPARE(view.GetAmplitudeScale(), 1.0);
        view.ZoomAmplitudeBy(8.0);
        QCOMPARE(view.GetAmplitudeScale(), 8.0);
        view.ZoomAmplitudeBy(100.0);
        QCOMPARE(view.GetAmplitudeScale(), 64.0);
    }
};

VELMORA_DESKTOP_TEST(WaveformTests);

} // namespace Velmora::Desktop::Testing

#include "WaveformTests.moc"
