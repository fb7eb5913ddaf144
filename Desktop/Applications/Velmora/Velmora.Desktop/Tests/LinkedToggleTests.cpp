#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "Binding/FieldForm.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/NumberField.h"
#include "Views/WaveformView.h"
#include "Windows/EditorPanel.h"
#include "Windows/HistoryActions.h"
#include "Windows/LinkedToggle.h"
#include "Windows/MainWindow.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::ViewModels::SampleViewModel;

// A stereo pair whose right side is shorter, "Pad-L" at 0 to 999 and "Pad-R" at 1000 to 1799, then "Solo"
// at 1800 to 2299.
struct LinkedPair
{
    LinkedPair()
    {
        WritePair(folder.path(), {1000, 800, 500}, {});
        window.GetWindow().OpenFolder(folder.path());
        Sample(0).SetName(L"Pad-L");
        Sample(1).SetName(L"Pad-R");
        Sample(2).SetName(L"Solo");
        window.GetWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.GetWindow()));
    }

    SampleViewModel& Sample(int number) { return *window.GetViewModel().GetSamples()[number]; }
    void Select(int number)
    {
        window.GetViewModel().SetSelectedSample(window.GetViewModel().GetSamples()[number]);
        QCoreApplication::processEvents();
    }
    LinkedToggle& Toggle() { return *window.GetWindow().GetEditorPanel().findChild<LinkedToggle*>(); }
    NumberField& Field(std::wstring_view property)
    {
        return *qobject_cast<NumberField*>(
            window.GetWindow().GetEditorPanel().GetForm(EditorPanel::SampleTab).GetEditor(property));
    }
    void TypeInto(std::wstring_view property, const QString& text)
    {
        NumberField& field = Field(property);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
    }

    QTemporaryDir folder;
    WindowFixture window;
};

} // namespace

class LinkedToggleTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Shown for either side of a pair, ticked at first and naming the other side; hidden for a sample
    // without one.
    void TheToggleShowsForASideOfAPair()
    {
        LinkedPair pair;
        pair.Select(2);
        QVERIFY(pair.Toggle().isHidden());
        for (const auto& [number, other] :
             {std::pair{0, QStringLiteral("Pad-R")}, {1, QStringLiteral("Pad-L")}})
        {
            pair.Select(number);
            QVERIFY(!pair.Toggle().isHidden());
            QVERIFY(pair.Toggle().isChecked());
            QCOMPARE(pair.Toggle().text(), QStringLiteral("Linked with ") + other);
            QVERIFY(pair.Toggle().toolTip().contains(QStringLiteral("one step of Undo")));
        }
        // A rename that breaks the pair hides it.
        pair.Sample(1).SetName(L"Pad-X");
        QVERIFY(pair.Toggle().isHidden());
    }

    // A loop typed for one side sets the other's at the same distance from its start, and Edit > Undo takes
    // back both at once; unticked, only the side shown changes, for either side of that pair.
    void LinkedEditsAreOneStepAndUnlinkedEditsStayOnOneSide()
    {
        LinkedPair pair;
        pair.Select(0);
        pair.TypeInto(L"LoopAddress", QStringLiteral("100"));
        QCOMPARE(pair.Sample(0).GetLoopAddress(), std::uint32_t{100});
        QCOMPARE(pair.Sample(1).GetLoopAddress(), std::uint32_t{1100});
        pair.TypeInto(L"Pitch", QStringLiteral("-120"));
        QCOMPARE(pair.Sample(1).GetPitch(), -120);

        QAction& undo = pair.window.GetWindow().GetHistoryActions().GetUndoAction();
        QCOMPARE(undo.text(), QStringLiteral("&Undo Set Pitch of Pad-L and Pad-R"));
        undo.trigger();
        undo.trigger();
        QCOMPARE(pair.Sample(0).GetLoopAddress(), std::uint32_t{0});
        QCOMPARE(pair.Sample(1).GetLoopAddress(), std::uint32_t{1000});
        QCOMPARE(pair.Sample(1).GetPitch(), 0);

        pair.Select(0);
        QTest::mouseClick(&pair.Toggle(), Qt::LeftButton);
        QVERIFY(!pair.Toggle().isChecked());
        pair.TypeInto(L"LoopAddress", QStringLiteral("200"));
        QCOMPARE(pair.Sample(0).GetLoopAddress(), std::uint32_t{200});
        QCOMPARE(pair.Sample(1).GetLoopAddress(), std::uint32_t{1000});
        pair.Select(1);
        QVERIFY(!pair.Toggle().isChecked());
    }

    // A marker dragged on the longer side moves the other side's along, kept inside that side's data.
    void ADraggedMarkerMovesBothSides()
    {
        LinkedPair pair;
        pair.Select(0);
        WaveformView& view = pair.window.GetWindow().GetWaveformPane().GetView();
        const QPoint end(static_cast<int>(view.ToX(999)), 5);
        QCOMPARE(view.MarkerAt(end),
                 std::optional<WaveformView::AddressField>(WaveformView::AddressField::End));
        const QPoint target(static_cast<int>(view.ToX(600)), 5);
        QTest::mousePress(&view, Qt::LeftButton, {}, end);
        QTest::mouseMove(&view, QPoint(static_cast<int>(view.ToX(900)), 5));
        QTest::mouseMove(&view, target);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, target);
        const std::uint32_t moved = pair.Sample(0).GetEndAddress();
        QVERIFY(std::abs(static_cast<int>(moved) - 600) <= 2);
        QCOMPARE(pair.Sample(1).GetEndAddress(), 1000 + moved);

        // The drag is one step for both.
        pair.window.GetWindow().GetHistoryActions().GetUndoAction().trigger();
        QCOMPARE(pair.Sample(0).GetEndAddress(), std::uint32_t{999});
        QCOMPARE(pair.Sample(1).GetEndAddress(), std::uint32_t{1799});

        // Past the shorter side's data, the status bar says where that side stays.
        pair.TypeInto(L"EndAddress", QStringLiteral("950"));
        QCOMPARE(pair.window.GetWindow().statusBar()->currentMessage(),
                 QStringLiteral("End of Pad-R set to 1799, not 1950: it stays inside that side's sound"));
    }

    // A linked marker's menu says that both sides move, and moves them together.
    void TheMarkerMenuMovesBothSidesToAZeroCrossing()
    {
        LinkedPair pair;
        pair.Select(0);
        pair.Sample(0).SetLoopAddress(40);
        pair.Sample(1).SetLoopAddress(1040);
        WaveformView& view = pair.window.GetWindow().GetWaveformPane().GetView();
        const std::unique_ptr<QMenu> menu = view.MakeMarkerMenu(WaveformView::AddressField::Loop);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Move both sides to the next zero crossing"));
        menu->actions().at(1)->trigger();
        const std::uint32_t moved = pair.Sample(0).GetLoopAddress();
        QVERIFY(moved > 40);
        QCOMPARE(pair.Sample(1).GetLoopAddress(), 1000 + moved);

        QTest::mouseClick(&pair.Toggle(), Qt::LeftButton);
        const std::unique_ptr<QMenu> unlinked = view.MakeMarkerMenu(WaveformView::AddressField::Loop);
        QCOMPARE(unlinked->actions().at(1)->text(), QStringLiteral("Move to next zero crossing"));
    }
};

VELMORA_DESKTOP_TEST(LinkedToggleTests);

} // namespace Velmora::Desktop::Testing

#include "LinkedToggleTests.moc"
