#include <cmath>
#include <numbers>
#include <vector>

#include <QTest>

#include "DataModels/SampleImage.h"
#include "Dialogs/LoopSeamDialog.h"
#include "Tests/TestRegistry.h"
#include "Views/SeamView.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::DataModels::SampleImage;

// A sine of 100 points per period stored as sample 0, looping from loop to its last point, 4000 points.
void StoreSine(SampleImage& image, std::uint32_t loop, bool oneShot = false)
{
    std::vector<float> sound(4000);
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        sound[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 100.0));
    }
    std::vector<std::uint8_t> bytes(sound.size());
    image.EncodeSampleData(0, 0, sound.begin(), sound.end(), bytes.begin());
    const SampleImage::Sample record(0, 0, false, oneShot, false, 0, 0, 0, 0, loop, 3999, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, L"Sine");
    image.InsertSample(record, bytes.begin(), bytes.end(), 0);
}

} // namespace

class SeamViewTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A loop of whole periods plays across its jump what the sound itself would: both lines are one.
    void AWholePeriodLoopDrawsOneLineAndAHalfPeriodMoreTwo()
    {
        for (const auto& [loop, isSeamless] : {std::pair<std::uint32_t, bool>{2000, true}, {2050, false}})
        {
            SampleImage image;
            StoreSine(image, loop);
            LoopSeamDialog dialog(image, 0);
            dialog.resize(600, 300);
            const SeamView& view = dialog.GetView();
            // 5 ms at 48 kHz either side of the jump.
            QCOMPARE(view.GetPlayed().size(), std::size_t{480});
            QCOMPARE(view.GetOwn().size(), std::size_t{480});
            double largest = 0.0;
            for (std::size_t i = 0; i < view.GetPlayed().size(); ++i)
            {
                largest = std::max(largest, static_cast<double>(std::abs(view.GetPlayed()[i] - view.GetOwn()[i])));
            }
            QCOMPARE(largest < 0.01, isSeamless);
            QCOMPARE(dialog.GetSummary().contains(QStringLiteral("may click")), !isSeamless);
            QCOMPARE(view.GetCurve(view.GetPlayed()).size(), qsizetype{480});
        }
    }

    void AOneShotSampleHasNoSeam()
    {
        SampleImage image;
        StoreSine(image, 2000, true);
        LoopSeamDialog dialog(image, 0);
        QVERIFY(dialog.GetSummary().contains(QStringLiteral("does not loop")));
        QVERIFY(dialog.GetView().GetPlayed().empty());
    }
};

VELMORA_DESKTOP_TEST(SeamViewTests);

} // namespace Velmora::Desktop::Testing

#include "SeamViewTests.moc"
