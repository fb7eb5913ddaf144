/*
 * Builds the main window's menus and the document tool bar, and binds their actions to the view
 * model. The steps depend on each other: BuildFileMenu makes the tool bar and, through
 * BuildPlaybackControls, the Playback action, which BuildEditMenu uses as the place to insert Undo
 * and Redo and BuildPlaybackMenu shows again in its menu. The panes must exist before the Edit and
 * Playback menus, which take the lists' actions and the keyboard strip from them. The order of the
 * calls is also the order of the menus on the menu bar.
 */
#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include "Binding/CollectionModel.h"
#include "Binding/CommandBinding.h"
#include "Binding/PropertyBinding.h"
#include "Binding/ToggleBinding.h"
#include "DataModels/MainDataModel.h"
#include "Dialogs/LoopSeamDialog.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/KeyboardStrip.h"
#include "Windows/ComputerKeyboard.h"
#include "Windows/HistoryActions.h"
#include "Windows/InstrumentMenu.h"
#include "Windows/KeyPlayer.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/MidiMenu.h"
#include "Windows/MultisamplePane.h"
#include "Windows/RecentFolders.h"
#include "Windows/SamplePane.h"
#include "Windows/TappingMenu.h"

namespace Velmora::Desktop
{
namespace
{

// SampleDataMode: 0 shows the decoded data, any other value the stored data.
constexpr int StoredDataMode = 1;
// At most 9, since BuildPlaybackMenu gives each offset the digit key of its number.
constexpr int OffsetCount = 8;
// In milliseconds; the message about the computer keyboard's range uses it as well.
constexpr int UnheardMessageTimeout = 4000;
using Core::DataModels::NormalizationMode;

// The menu shares the panes' actions and does not copy them, so a command's text, enabled state
// and shortcut are the same in the tool bar, the context menu and here.
void AddActions(QMenu& menu, const QList<QAction*>& actions)
{
    for (QAction* action : actions)
    {
        menu.addAction(action);
    }
}

} // namespace

// The shortcut keeps Qt's default context and works anywhere in the window, unlike those of the
// lists, which need the focus.
QAction* MainWindow::AddCommandAction(QMenu& menu, const QString& text, const QKeySequence& shortcut)
{
    QAction* action = menu.addAction(text);
    action->setShortcut(shortcut);
    return action;
}

void MainWindow::BuildFileMenu()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    documentToolBar = addToolBar(tr("Document"));
    // QMainWindow finds a tool bar by its object name when it saves and restores its layout, so
    // this name should stay the same.
    documentToolBar->setObjectName(QStringLiteral("DocumentToolBar"));
    documentToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct DocumentCommand
    {
        QString text;
        QKeySequence shortcut;
        // A reference to the view model's own command, which also lets the loop below tell Open
        // from the others by its address.
        Core::ViewModels::MainWindowViewModel::ICommand& command;
        QString progress;
        bool isOnToolBar;
    };
    const DocumentCommand commands[] = {
        {tr("&New"), QKeySequence::New, viewModel.GetNewCommand(), tr("Clearing..."), true},
        {tr("&Open..."), QKeySequence::Open, viewModel.GetOpenCommand(), tr("Opening..."), true},
        {tr("&Save"), QKeySequence::Save, viewModel.GetSaveCommand(), tr("Saving..."), true},
        {tr("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), viewModel.GetSaveAsCommand(),
         tr("Saving..."), false},
        {tr("&Import..."), QKeySequence(Qt::CTRL | Qt::Key_I), viewModel.GetImportCommand(),
         tr("Importing..."), true},
    };
    for (const DocumentCommand& command : commands)
    {
        QAction* action = AddCommandAction(*fileMenu, command.text, command.shortcut);
        // Each of these commands goes through RunLongCommand with its own progress text, so a new
        // row in the table needs one too.
        RunLongCommand(*new CommandBinding(*action, errorReporter, &command.command), command.progress);
        if (command.isOnToolBar)
        {
            documentToolBar->addAction(action);
        }
        // Done inside the loop so that Open Recent stands directly below Open, ahead of Save.
        if (&command.command == &viewModel.GetOpenCommand())
        {
            QMenu* recent = fileMenu->addMenu(tr("Open &Recent"));
            recentFolders = new RecentFolders(
                *recent, [this](const QString& folder) { OpenFolder(folder); }, this);
        }
    }
    fileMenu->addSeparator();
    // InstrumentMenu is not a QObject, so the window cannot own it as a child; the member holds it
    // instead.
    instrumentMenu = std::make_unique<InstrumentMenu>(viewModel, *presenter, errorReporter, *this);
    instrumentMenu->AddActions(*fileMenu);
    fileMenu->addSeparator();
    exitAction = AddCommandAction(*fileMenu, tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Exit closes the window in the same way as its title bar does, so whatever the window does on
    // closing applies to both.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    documentToolBar->addSeparator();
    // Must come before BuildEditMenu, which inserts its actions in front of the Playback action
    // made here.
    BuildPlaybackControls(*documentToolBar);
}

void MainWindow::BuildEditMenu()
{
    QMenu* editMenu = menuBar()->addMenu(tr("&Edit"));
    historyActions = new HistoryActions(viewModel, errorReporter, *this);
    editMenu->addAction(&historyActions->GetUndoAction());
    editMenu->addAction(&historyActions->GetRedoAction());
    editMenu->addSeparator();
    // Each insertion lands directly before Playback, so the calls read in the order shown: New,
    // Open, Save, Import, a separator, Undo, Redo, a separator, Playback.
    documentToolBar->insertAction(playbackAction, &historyActions->GetUndoAction());
    documentToolBar->insertAction(playbackAction, &historyActions->GetRedoAction());
    documentToolBar->insertSeparator(playbackAction);
    // Undo and redo make every row again, as opening does.
    RunLongCommand(historyActions->GetUndoBinding(), tr("Undoing..."));
    RunLongCommand(historyActions->GetRedoBinding(), tr("Redoing..."));
    // The three lists must have all their commands by now, because the menus take the actions as
    // they are at this moment; one added to a list later would be missing here.
    AddActions(*editMenu->addMenu(tr("&Multisample")), multisamplePane->GetList().GetCommandActions());
    AddActions(*editMenu->addMenu(tr("&Key zone")), keyZonePane->GetList().GetCommandActions());
    AddActions(*editMenu->addMenu(tr("&Sample")), samplePane->GetList().GetCommandActions());
    // The seam of the selected sample's loop, with the tools that find better loops and crossfade it.
    QAction* seam = editMenu->addAction(tr("Loop s&eam..."));
    seam->setObjectName(QStringLiteral("loopSeamAction"));
    connect(seam, &QAction::triggered, this,
            [this]
            {
                // The sample is looked up at each click, not when the menu is built; with none
                // selected the click does nothing. The dialog takes the sample's number and is
                // modal, so it is gone when the handler returns.
                if (const auto& sample = viewModel.GetSelectedSample())
                {
                    LoopSeamDialog dialog(viewModel, sample->GetNumber(), this);
                    dialog.exec();
                }
            });
    // Adding and removing samples can insert many files or compact the sample memory.
    for (CommandBinding* binding : samplePane->GetCommandBindings())
    {
        RunLongCommand(*binding, tr("Working..."));
    }
}

void MainWindow::BuildPlaybackControls(QToolBar& toolBar)
{
    playbackAction = new QAction(tr("Playback"), this);
    playbackAction->setToolTip(tr("Open the output device, so that samples can be played"));
    // The getter and the setter go through the view model, and the property name tells the binding
    // which change to follow, so the action also shows changes made elsewhere.
    new ToggleBinding(
        *playbackAction, *viewModelBinding, L"IsSamplePlaybackEnabled",
        [this] { return viewModel.IsSamplePlaybackEnabled(); },
        [this](bool value) { viewModel.SetIsSamplePlaybackEnabled(value); }, errorReporter);
    toolBar.addAction(playbackAction);
    deviceChoice = new QComboBox(&toolBar);
    deviceChoice->setToolTip(tr("Output device"));
    deviceChoice->setAccessibleName(tr("Output device"));
    deviceChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The rows are the view model's device names in their order, and the row number serves as the
    // device id, both here and in RefreshDeviceChoice.
    deviceChoice->setModel(new CollectionModel<std::wstring>(viewModel.GetAudioOutputDeviceNames(),
                                                             {NameColumn(tr("Device"))}, {}, deviceChoice));
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so
    // RefreshDeviceChoice does not come back to this handler.
    connect(deviceChoice, &QComboBox::activated, this,
            [this](int device)
            {
                errorReporter.Report(
                    ErrorReporter::Capture([&] { viewModel.SetSelectedAudioOutputDeviceId(device); }));
                // The box already shows the row the user picked. If the view model did not take
                // it, this puts the device in use back.
                RefreshDeviceChoice();
            });
    viewModelBinding->On({L"SelectedAudioOutputDeviceId", L"IsSamplePlaybackEnabled"}, this,
                         [this] { RefreshDeviceChoice(); });
    toolBar.addWidget(deviceChoice);
    RefreshDeviceChoice();
}

void MainWindow::RefreshDeviceChoice()
{
    // Keeps setCurrentIndex from sending signals while the box only follows the view model.
    const QSignalBlocker blocker(deviceChoice);
    deviceChoice->setCurrentIndex(viewModel.GetSelectedAudioOutputDeviceId());
    // The device cannot change while it plays.
    deviceChoice->setEnabled(!viewModel.IsSamplePlaybackEnabled() && deviceChoice->count() > 0);
}

void MainWindow::BuildPlaybackMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&Playback"));
    menu->addAction(playbackAction);
    menu->addSeparator();
    QAction* play = AddCommandAction(*menu, tr("&Play"), QKeySequence(Qt::Key_Space));
    // This binding and those below are made without a command. They enter sampleCommands as Play,
    // Offset 1 to 8, then Stop, so code that goes by position depends on this order.
    sampleCommands.push_back(new CommandBinding(*play, errorReporter));
    QMenu* fromOffset = menu->addMenu(tr("Play from &offset"));
    for (int offset = 1; offset <= OffsetCount; ++offset)
    {
        // Qt numbers the digit keys in sequence, so offset 3 gives Key_0 + 3, which is Key_3, and
        // the shortcut Shift+3.
        QAction* action =
            AddCommandAction(*fromOffset, tr("Offset %1").arg(offset),
                             QKeySequence(Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_0 + offset)));
        sampleCommands.push_back(new CommandBinding(*action, errorReporter));
    }
    QAction* stop = AddCommandAction(*menu, tr("&Stop"), QKeySequence(Qt::Key_Escape));
    sampleCommands.push_back(new CommandBinding(*stop, errorReporter));
    // Added at the end of the tool bar, after the device choice that BuildPlaybackControls put
    // there.
    documentToolBar->addAction(play);
    documentToolBar->addAction(stop);
    menu->addSeparator();
    BuildKeys(*menu);
}

void MainWindow::BuildKeys(QMenu& menu)
{
    KeyboardStrip& strip = keyZonePane->GetKeyboardStrip();
    // One player serves the strip, the computer keyboard and MIDI, so its count of holders covers
    // all three and a key held by two of them sounds until both let go.
    keyPlayer = new KeyPlayer(viewModel, errorReporter, strip, this);
    // A pointer to Press could not use its default velocity, hence the lambda. The pane connected
    // its own handler to this signal in its constructor, and Qt calls handlers in the order of
    // connection, so the zone is selected before the key sounds.
    connect(&strip, &KeyboardStrip::keyPressed, keyPlayer, [this](int key) { keyPlayer->Press(key); });
    connect(&strip, &KeyboardStrip::keyReleased, keyPlayer, &KeyPlayer::Release);
    connect(keyPlayer, &KeyPlayer::unheard, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, UnheardMessageTimeout); });
    tappingMenu = new TappingMenu(*menu.addMenu(tr("&Tap at playhead")), *this, viewModel, *viewModelBinding,
                                  errorReporter);
    computerKeyboard = new ComputerKeyboard(*this, *keyPlayer, this);
    // Qt shows the text after the tab in the shortcut column without giving the action a shortcut,
    // so the menu names the key but does not handle it.
    QAction* down = menu.addAction(tr("Keyboard octave &down\t-"));
    QAction* up = menu.addAction(tr("Keyboard octave &up\t="));
    connect(down, &QAction::triggered, computerKeyboard,
            [this] { computerKeyboard->SetOctave(computerKeyboard->GetOctave() - 1); });
    connect(up, &QAction::triggered, computerKeyboard,
            [this] { computerKeyboard->SetOctave(computerKeyboard->GetOctave() + 1); });
    // Captures the two actions by pointer and runs at each change of octave, so the menu's status
    // tips and the message in the status bar name the same range.
    const auto showRange = [this, down, up]
    {
        const QString range = tr("The computer keyboard plays %1").arg(computerKeyboard->DescribeRange());
        down->setStatusTip(range);
        up->setStatusTip(range);
        statusBar()->showMessage(range, UnheardMessageTimeout);
    };
    connect(computerKeyboard, &ComputerKeyboard::octaveChanged, this, showRange);
    // Made here because it needs the key player; this also places the MIDI menu right after
    // Playback on the menu bar.
    midiMenu = new MidiMenu(*menuBar()->addMenu(tr("&MIDI")), *keyPlayer, errorReporter, this);
}

void MainWindow::BuildOptionsMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&Options"));
    new ToggleBinding(
        *menu->addAction(tr("&Normalise added WAVE files")), *viewModelBinding, L"IsAutoNormalizationEnabled",
        [this] { return viewModel.IsAutoNormalizationEnabled(); },
        [this](bool value) { viewModel.SetIsAutoNormalizationEnabled(value); }, errorReporter);
    // The tick stands for Linked alone, so any other mode shows as unticked. While normalisation
    // is off a click sets no mode, whereas with it on, unticking chooses Separate.
    new ToggleBinding(
        *menu->addAction(tr("Keep stereo &balance when normalising")), *viewModelBinding,
        L"NormalizationMode",
        [this] { return viewModel.GetNormalizationMode() == NormalizationMode::Linked; },
        [this](bool value)
        {
            // Off stays off; the choice waits for normalisation to be turned on.
            if (viewModel.IsAutoNormalizationEnabled())
            {
                viewModel.SetNormalizationMode(value ? NormalizationMode::Linked
                                                     : NormalizationMode::Separate);
            }
        },
        errorReporter);
    new ToggleBinding(
        *menu->addAction(tr("&Unknown fields editable")), *viewModelBinding, L"AreUnknownFieldsEnabled",
        [this] { return viewModel.AreUnknownFieldsEnabled(); },
        [this](bool value) { viewModel.SetAreUnknownFieldsEnabled(value); }, errorReporter);
    // Any mode but 0 shows as ticked, while ticking writes StoredDataMode and unticking writes 0.
    new ToggleBinding(
        *menu->addAction(tr("Show &stored data")), *viewModelBinding, L"SampleDataMode",
        [this] { return viewModel.GetSampleDataMode() != 0; },
        [this](bool value) { viewModel.SetSampleDataMode(value ? StoredDataMode : 0); }, errorReporter);
}

void MainWindow::BuildHelpMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&Help"));
    menu->addAction(tr("&About Velmora"), this,
                    [this]
                    {
                        // Qt sees the tags and shows the text as rich text, so a plain < or &
                        // added to it would have to be escaped.
                        QMessageBox::about(
                            this, tr("About Velmora"),
                            tr("<b>Velmora</b><p>Edits the user sample memory of a music "
                               "workstation: META.IMG and SAMPLE.IMG.</p>"
                               "<p>Drop WAVE files on the sample list to add them; hold Shift to "
                               "build a multisample from their keys.</p>"));
                    });
}

} // namespace Velmora::Desktop
