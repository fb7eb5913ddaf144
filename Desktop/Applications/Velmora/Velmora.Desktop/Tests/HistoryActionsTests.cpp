/*
 * Drives the undo and redo commands through a real main window and checks what the user sees of
 * them. The first test changes a pitch and follows that step through the menu texts, the tool bar,
 * the shortcuts and the window's modified mark as it is undone and redone. The second drags a
 * waveform marker with simulated mouse events and undoes the drag through the view model. Both
 * first write a small pair into a temporary folder and open it, so the history starts empty.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "Binding/FieldForm.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/EditorPanel.h"
#include "Windows/HistoryActions.h"
#include "Windows/MainWindow.h"
#include "Views/WaveformView.h"
#include "Windows/ListPane.h"
#include "Windows/SamplePane.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// Finds the menu by its text with the mnemonic ampersand in it, so a change to that text ends the
// run here. qFatal does not return, which is why no value follows it.
QMenu& EditMenu(MainWindow& window)
{
    for (QAction* action : window.menuBar()->actions())
    {
        if (action->text() == QStringLiteral("&Edit"))
        {
            return *action->menu();
        }
    }
    qFatal("no Edit menu");
}

// widgetForAction gives null for a tool bar that does not hold the action, and qobject_cast passes
// null on, so the search moves to the next bar. With no button found the result is an empty
// string, which fails the caller's comparison.
QString ToolBarText(MainWindow& window, QAction& action)
{
    for (QToolBar* toolBar : window.findChildren<QToolBar*>())
    {
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(&action)))
        {
            return button->text();
        }
    }
    return {};
}

} // namespace

class HistoryActionsTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Undo and Redo stand first in the Edit menu and on the tool bar, named after the step they would take
    // back or bring again, enabled exactly while there is one, and answer their keys.
    void UndoAndRedoNameTheStepAndFollowTheHistory()
    {
        QTemporaryDir folder;
        WritePair(folder.path(), {1000, 2000}, {{0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(folder.path());
        QAction& undo = window.GetHistoryActions().GetUndoAction();
        QAction& redo = window.GetHistoryActions().GetRedoAction();
        QCOMPARE(EditMenu(window).actions().at(0), &undo);
        QCOMPARE(EditMenu(window).actions().at(1), &redo);
        QCOMPARE(undo.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo.shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        QVERIFY(!undo.isEnabled());
        QVERIFY(!redo.isEnabled());
        QCOMPARE(undo.text(), QStringLiteral("&Undo"));

        auto& sample = *fixture.GetViewModel().GetSamples()[1];
        const std::wstring oldName = sample.GetName();
        fixture.GetViewModel().SetSelectedSample(fixture.GetViewModel().GetSamples()[1]);
        // -1200 differs from the 0 the sample starts with, so the edit makes a step; 0 is what
        // undo has to bring back below.
        sample.SetPitch(-1200);
        QVERIFY(undo.isEnabled());
        QCOMPARE(undo.text(), QStringLiteral("&Undo Set Pitch of ") + QString::fromStdWString(oldName));
        QCOMPARE(ToolBarText(window, undo), QStringLiteral("Undo"));
        QVERIFY(undo.toolTip().startsWith(QStringLiteral("Undo Set Pitch")));
        QVERIFY(window.isWindowModified());

        // Shortcuts answer in the active window, so the test waits for that before it presses
        // keys.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A line edit with the focus handles Ctrl+Z as its own undo, so the focus goes to the list
        // first.
        window.GetSamplePane().GetList().GetView().setFocus();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fixture.GetViewModel().GetSamples()[1]->GetPitch(), 0);
        QVERIFY(!undo.isEnabled());
        QVERIFY(redo.isEnabled());
        QCOMPARE(redo.text(), QStringLiteral("&Redo Set Pitch of ") + QString::fromStdWString(oldName));
        QVERIFY2(!window.isWindowModified(), "back at the pair opened");
        QCOMPARE(fixture.GetViewModel().GetSelectedSample(), fixture.GetViewModel().GetSamples()[1]);

        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(fixture.GetViewModel().GetSamples()[1]->GetPitch(), -1200);
        QVERIFY(undo.isEnabled());
        QVERIFY(!redo.isEnabled());
        QCOMPARE(redo.text(), QStringLiteral("&Redo"));
        QVERIFY(window.isWindowModified());
    }

    // However many moves a marker drag takes, one undo puts the sample back as it was before the press.
    void AMarkerDragIsOneStep()
    {
        QTemporaryDir folder;
        WritePair(folder.path(), {1000}, {{0}});
        WindowFixture fixture;
        fixture.GetWindow().OpenFolder(folder.path());
        auto& viewModel = fixture.GetViewModel();
        viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
        WaveformView& view = fixture.GetWindow().GetWaveformPane().GetView();
        const QPoint start(static_cast<int>(view.ToX(0)), 5);
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        // Three moves in one press could make three steps; the CanExecute check at the end shows
        // that they made one.
        for (const int address : {100, 200, 300})
        {
            QTest::mouseMove(&view, QPoint(static_cast<int>(view.ToX(address)), 5));
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(static_cast<int>(view.ToX(300)), 5));
        // Turning an address into a whole pixel loses precision, so the start is compared with
        // 200, the move before the last, and not with exactly 300.
        QVERIFY(viewModel.GetSamples()[0]->GetStartAddress() > 200);
        QCOMPARE(QString::fromStdWString(viewModel.GetUndoDescription()),
                 QStringLiteral("Set Start of Sample 0"));

        viewModel.GetUndoCommand().Execute({});
        QCOMPARE(viewModel.GetSamples()[0]->GetStartAddress(), std::uint32_t{0});
        QCOMPARE(viewModel.GetSamples()[0]->GetLoopAddress(), std::uint32_t{0});
        QVERIFY(!viewModel.GetUndoCommand().CanExecute({}));
    }
};

VELMORA_DESKTOP_TEST(HistoryActionsTests);

} // namespace Velmora::Desktop::Testing

#include "HistoryActionsTests.moc"
