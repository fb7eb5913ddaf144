/*
 * Checks that the strip's mouse handling, the computer keyboard, the tap keys and a MIDI port
 * picked in the menu all reach the same view model. A fixture writes a small sample folder, opens
 * it in a real window and selects the multisample that the played keys sound. Input goes in as
 * widget, menu or sequencer events, and the outcome is read from the keys shown down on the strip,
 * from rendered audio and from the view model. Rendering also advances playback, so a test's calls
 * to it are part of its sequence.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Multimedia/MidiInput.h"
#include "TestSupport/SequencerKeyboard.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/KeyboardStrip.h"
#include "Windows/ComputerKeyboard.h"
#include "Windows/KeyPlayer.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/MidiMenu.h"
#include "Windows/MultisamplePane.h"
#include "Windows/TappingMenu.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using TappingTarget = Core::ViewModels::MainWindowViewModel::TappingTarget;
using TestSupport::SequencerKeyboard;

// Playback at the reference rate, where a sample of Pitch 0 moves one point a frame.
constexpr std::int32_t Rate = 48000;

// Multisample 0 plays sample 0 up to key 60 and sample 1 up to key 61, and is selected; the list of
// multisamples has the focus, as after a click on it.
struct KeysFixture
{
    // The files must be on disk before OpenFolder, and the multisample can only be selected once
    // the folder has filled the list. Focus comes last, and the events are processed so that
    // Focused() has a widget to return.
    KeysFixture()
    {
        WritePair(folder.path(), {4000, 4000}, {{0, 1}});
        window.GetWindow().OpenFolder(folder.path());
        ViewModel().SetSelectedMultisample(ViewModel().GetMultisamples()[0]);
        window.GetWindow().GetMultisamplePane().GetList().GetView().setFocus();
        QCoreApplication::processEvents();
    }

    Core::ViewModels::MainWindowViewModel& ViewModel() { return window.GetViewModel(); }
    MainWindow& Window() { return window.GetWindow(); }
    KeyboardStrip& Strip() { return Window().GetKeyZonePane().GetKeyboardStrip(); }
    // Looked up on each call, since focus can move during a test. Some widget must have the focus,
    // or this dereferences null.
    QWidget& Focused() { return *QApplication::focusWidget(); }

    // The loudest value of the next frames, rendered as the device would get them.
    float Loudest()
    {
        // Two values a frame for 1000 frames, about 21 ms at Rate. Each call renders the next
        // stretch, so playback moves on.
        std::vector<float> frames(2 * 1000);
        ViewModel().GetMainDataModel().RenderSamplePlayback(frames.data(), 1000, Rate);
        float loudest = 0.0f;
        for (const float value : frames)
        {
            // The absolute value lets a negative peak count as much as a positive one; 0 means
            // complete silence.
            loudest = std::max(loudest, std::abs(value));
        }
        return loudest;
    }

    std::vector<int> KeysDown()
    {
        // Filled in ascending key order, so tests can compare it with a plain list whatever the
        // order of the presses.
        std::vector<int> down;
        for (int key = 0; key < KeyboardStrip::KeyCount; ++key)
        {
            if (Strip().IsKeyDown(key))
            {
                down.push_back(key);
            }
        }
        return down;
    }

    // Half of KeyLeft(1) stands for half a key's width, which holds while key 0 starts at 0 and
    // the keys are equally wide.
    QPoint CentreOf(int key) { return {static_cast<int>(Strip().KeyLeft(key) + Strip().KeyLeft(1) / 2), 4}; }

    // Declared before the window so that it is destroyed after it: the folder is still there while
    // the window closes.
    QTemporaryDir folder;
    WindowFixture window;
};

// The text must match exactly, with the ampersand of its mnemonic, as in "&MIDI".
QMenu& MenuNamed(MainWindow& window, const QString& text)
{
    for (QAction* action : window.menuBar()->actions())
    {
        if (action->text() == text)
        {
            return *action->menu();
        }
    }
    // qFatal ends the program, so no return is needed after the loop.
    qFatal("no menu %s", qPrintable(text));
}

} // namespace

// Each slot that needs a window builds its own KeysFixture, so no held key or edit carries over to
// the next.
class KeysTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The mouse holds a key down until it lets go; dragging goes from key to key; the zone of the key is
    // selected.
    void TheStripSoundsTheKeyTheMouseHolds()
    {
        KeysFixture fixture;
        KeyboardStrip& strip = fixture.Strip();
        QTest::mousePress(&strip, Qt::LeftButton, {}, fixture.CentreOf(61));
        QCOMPARE(fixture.KeysDown(), std::vector<int>{61});
        QVERIFY(fixture.Loudest() > 0.0f);
        // Zone 0 ends at key 60, so key 61 falls to zone 1, the second index.
        QCOMPARE(fixture.ViewModel().GetSelectedMultisample()->GetSelectedIndex(),
                 fixture.ViewModel().GetMultisamples()[0]->GetIndices()[1]);
        QTest::mouseMove(&strip, fixture.CentreOf(60));
        // Exactly one key is expected: the drag has to let 61 go as well as press 60.
        QCOMPARE(fixture.KeysDown(), std::vector<int>{60});
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, fixture.CentreOf(60));
        QVERIFY(fixture.KeysDown().empty());
        QCOMPARE(fixture.Loudest(), 0.0f);
    }

    // Each row runs up a semitone a key, and the upper row starts an octave above the lower.
    void TheComputerKeyboardsRowsAreLaidOutAsAPiano()
    {
        const std::vector<int> lowerRow{
            Qt::Key_Z,     Qt::Key_S, Qt::Key_X,      Qt::Key_D,         Qt::Key_C,    Qt::Key_V,
            Qt::Key_G,     Qt::Key_B, Qt::Key_H,      Qt::Key_N,         Qt::Key_J,    Qt::Key_M,
            Qt::Key_Comma, Qt::Key_L, Qt::Key_Period, Qt::Key_Semicolon, Qt::Key_Slash};
        const std::vector<int> upperRow{Qt::Key_Q, Qt::Key_2, Qt::Key_W, Qt::Key_3, Qt::Key_E, Qt::Key_R,
                                        Qt::Key_5, Qt::Key_T, Qt::Key_6, Qt::Key_Y, Qt::Key_7, Qt::Key_U,
                                        Qt::Key_I, Qt::Key_9, Qt::Key_O, Qt::Key_0, Qt::Key_P};
        // The position in the row is the semitone. Both rows have 17 keys, so one index serves
        // both: the lower gives 0 to 16 and the upper 12 to 28, with comma and Q both at 12.
        for (std::size_t k = 0; k < lowerRow.size(); ++k)
        {
            QCOMPARE(ComputerKeyboard::SemitonesOf(lowerRow[k]), std::optional<int>(static_cast<int>(k)));
            QCOMPARE(ComputerKeyboard::SemitonesOf(upperRow[k]),
                     std::optional<int>(static_cast<int>(k) + 12));
        }
        for (const int unmapped : {Qt::Key_A, Qt::Key_1, Qt::Key_Space, Qt::Key_Minus})
        {
            QCOMPARE(ComputerKeyboard::SemitonesOf(unmapped), std::nullopt);
        }
    }

    void TheComputerKeyboardPlaysWhileNoTextFieldHasTheFocus()
    {
        KeysFixture fixture;
        ComputerKeyboard& keyboard = fixture.Window().GetComputerKeyboard();
        // Read from the keyboard rather than written as a number, so the test does not depend on
        // the starting octave.
        const int lowest = keyboard.GetLowestKey();
        QTest::keyPress(&fixture.Focused(), Qt::Key_Z);
        QTest::keyPress(&fixture.Focused(), Qt::Key_Q);
        QCOMPARE(fixture.KeysDown(), (std::vector<int>{lowest, lowest + 12}));
        QVERIFY(fixture.Loudest() > 0.0f);
        // Auto-repeat neither starts the key again nor lets it go.
        QTest::keyRelease(&fixture.Focused(), Qt::Key_Z);
        // Q is already down here. This second press must not count as another hold, because the
        // single release that follows has to clear the key.
        QTest::keyPress(&fixture.Focused(), Qt::Key_Q, {}, -1);
        QTest::keyRelease(&fixture.Focused(), Qt::Key_Q);
        QVERIFY(fixture.KeysDown().empty());
        QCOMPARE(fixture.Loudest(), 0.0f);

        // Equals and minus move the rows an octave, never beyond the keys there are.
        QTest::keyClick(&fixture.Focused(), Qt::Key_Equal);
        QCOMPARE(keyboard.GetLowestKey(), lowest + 12);
        // Without a limit, twelve presses would lower the rows by 144 keys. They must stop at
        // LowestOctave, where Z plays key 0.
        for (int step = 0; step < 12; ++step)
        {
            QTest::keyClick(&fixture.Focused(), Qt::Key_Minus);
        }
        QCOMPARE(keyboard.GetOctave(), ComputerKeyboard::LowestOctave);
        QTest::keyPress(&fixture.Focused(), Qt::Key_Z);
        QCOMPARE(fixture.KeysDown(), std::vector<int>{0});
        QTest::keyRelease(&fixture.Focused(), Qt::Key_Z);

        // A text field keeps its keys.
        QLineEdit* name = nullptr;
        for (QLineEdit* field : fixture.Window().findChildren<QLineEdit*>())
        {
            // Keeps the first field that can really be typed into; once name is set, later fields
            // leave it alone.
            name = !name && field->isVisible() && field->isEnabled() && !field->isReadOnly() ? field : name;
        }
        QVERIFY(name != nullptr);
        name->setFocus();
        // Confirms that the focus did move, since the checks below mean nothing otherwise.
        QCOMPARE(QApplication::focusWidget(), name);
        const QString before = name->text();
        // Z and Q are note keys and minus is the octave key, so all three would be taken if the
        // field did not come first.
        QTest::keyClicks(name, QStringLiteral("zq-"));
        QCOMPARE(name->text(), before + QStringLiteral("zq-"));
        QVERIFY(fixture.KeysDown().empty());
        QCOMPARE(keyboard.GetOctave(), ComputerKeyboard::LowestOctave);
    }

    // The menu names each address with its tap key; the key moves the address to the playhead only while its
    // flag is set, one step of Undo.
    void ATapKeyMovesItsAddressToThePlayhead()
    {
        KeysFixture fixture;
        auto& viewModel = fixture.ViewModel();
        TappingMenu& tapping = fixture.Window().GetTappingMenu();
        // In a Qt menu text, what follows the tab is shown in the shortcut column.
        QCOMPARE(tapping.GetFlagAction(TappingTarget::LoopAddress).text(), QStringLiteral("&Loop\tF6"));
        QCOMPARE(tapping.GetFlagAction(TappingTarget::Offset2Address).text(),
                 QStringLiteral("Offset &2\tCtrl+2"));
        const auto& sample = viewModel.GetSamples()[0];
        viewModel.SetSelectedSample(sample);
        const std::uint32_t loop = sample->GetLoopAddress();
        viewModel.PlaySample(0, sample->GetStartAddress());
        // Called for its side effect: rendering 1000 frames moves the playhead away from the start
        // address, so that a tapped loop address would differ from the old one.
        fixture.Loudest();
        QTest::keyClick(&fixture.Focused(), Qt::Key_F6);
        QCOMPARE(sample->GetLoopAddress(), loop);

        tapping.GetFlagAction(TappingTarget::LoopAddress).trigger();
        QVERIFY(viewModel.IsLoopAddressTappingEnabled());
        // Nothing is rendered between this read and the key press, so the tapped address can be
        // compared exactly. The sample must still be playing, which 1000 of its 4000 points allow.
        const std::uint32_t playhead = viewModel.GetMainDataModel().GetPlayingAddress()->address;
        QTest::keyClick(&fixture.Focused(), Qt::Key_F6);
        QCOMPARE(sample->GetLoopAddress(), playhead);
        QCOMPARE(QString::fromStdWString(viewModel.GetUndoDescription()),
                 QStringLiteral("Set Loop of Sample 0"));
        viewModel.GetUndoCommand().Execute({});
        QCOMPARE(viewModel.GetSamples()[0]->GetLoopAddress(), loop);
    }

    void WithoutASequencerTheMidiMenuSaysSo()
    {
        // The complement of the next test: on a given machine one of the two is skipped.
        if (SequencerKeyboard::HasSequencer())
        {
            QSKIP("this machine has an ALSA sequencer");
        }
        KeysFixture fixture;
        QMenu& menu = MenuNamed(fixture.Window(), QStringLiteral("&MIDI"));
        QCOMPARE(fixture.Window().GetMidiMenu().GetInput(), nullptr);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions()[0]->text(), QStringLiteral("No ALSA sequencer on this machine"));
        QVERIFY(!menu.actions()[0]->isEnabled());
    }

    // A keyboard of the test's own on the sequencer, chosen in the MIDI menu, plays the selected multisample.
    void AMidiKeyboardChosenInTheMenuPlaysTheKeys()
    {
        if (!SequencerKeyboard::HasSequencer())
        {
            QSKIP("no ALSA sequencer (/dev/snd/seq) on this machine");
        }
        KeysFixture fixture;
        // The port must exist before Fill lists the ports, or the menu has no entry for it.
        SequencerKeyboard keyboard;
        QMenu& menu = MenuNamed(fixture.Window(), QStringLiteral("&MIDI"));
        fixture.Window().GetMidiMenu().Fill();
        QAction* port = nullptr;
        for (QAction* action : menu.actions())
        {
            port = action->text() == QString::fromStdString(SequencerKeyboard::GetName()) ? action : port;
        }
        QVERIFY(port != nullptr);
        port->trigger();
        Orbilex::Multimedia::MidiInput& input = *fixture.Window().GetMidiMenu().GetInput();
        QVERIFY(
            input.IsConnected({keyboard.GetClientId(), keyboard.GetPortId(), SequencerKeyboard::GetName()}));
        QVERIFY(keyboard.Send(SND_SEQ_EVENT_NOTEON, 61, 100));
        // The event comes back through the sequencer asynchronously, so this retries while running
        // the event loop instead of checking once.
        QTRY_COMPARE(fixture.KeysDown(), std::vector<int>{61});
        QVERIFY(fixture.Loudest() > 0.0f);
        // In MIDI a note-on with velocity 0 means note-off, so this must release key 61 rather
        // than strike it again.
        QVERIFY(keyboard.Send(SND_SEQ_EVENT_NOTEON, 61, 0));
        QTRY_VERIFY(fixture.KeysDown().empty());
        QCOMPARE(fixture.Loudest(), 0.0f);
    }
};

VELMORA_DESKTOP_TEST(KeysTests);

} // namespace Velmora::Desktop::Testing

#include "KeysTests.moc"
