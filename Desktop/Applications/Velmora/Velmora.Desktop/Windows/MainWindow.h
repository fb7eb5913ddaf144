#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include "Binding/ErrorReporter.h"

class QAction;
class QComboBox;
class QMenu;
class QToolBar;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class CommandBinding;
class ComputerKeyboard;
class DialogPresenter;
class EditorPanel;
class HistoryActions;
class InstrumentMenu;
class KeyPlayer;
class KeyZonePane;
class MemoryMeter;
class MidiMenu;
class MultisamplePane;
class PairWatcher;
class ProgressMonitor;
class PropertyBinding;
class RecentFolders;
class RepairsBar;
class SamplePane;
class TappingMenu;
class WaveFileDrop;
class WaveformPane;

// The main window over the main window view model: the multisample list with the key zones of the
// selected multisample, the sample list, the editor panel for the selected rows, the waveform of the
// selected sample, the playback settings and the memory meter. The keyboard strip, the computer keyboard and
// MIDI keyboards play the selected multisample. Its title shows the open folder and a mark
// while the image is modified; closing it asks to save as New and Open do.
//
// Every command of the view models is reached through a menu, a tool bar or a list's context menu; what
// fails is shown in a message box and the window stays usable. Long work (opening, saving, compacting,
// importing, inserting many files) shows a progress dialog while the view models run on this thread.
//
// Thread: the user-interface thread only. Lifecycle: the view model outlives the window; the shell
// disposes it once the window is gone.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;

    // Fits a 1366×768 screen with its panel and the window's frame, and shows names, keys and lengths whole.
    static constexpr QSize DefaultSize{1340, 690};

    explicit MainWindow(MainWindowViewModel& viewModel, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowViewModel& GetViewModel() const { return viewModel; }
    ErrorReporter& GetErrorReporter() { return errorReporter; }
    DialogPresenter& GetPresenter() const { return *presenter; }
    MultisamplePane& GetMultisamplePane() const { return *multisamplePane; }
    KeyZonePane& GetKeyZonePane() const { return *keyZonePane; }
    SamplePane& GetSamplePane() const { return *samplePane; }
    EditorPanel& GetEditorPanel() const { return *editorPanel; }
    WaveformPane& GetWaveformPane() const { return *waveformPane; }
    MemoryMeter& GetMemoryMeter() const { return *memoryMeter; }
    RepairsBar& GetRepairsBar() const { return *repairsBar; }
    PairWatcher& GetPairWatcher() const { return *pairWatcher; }
    QMenu& GetFileMenu() const { return *fileMenu; }
    HistoryActions& GetHistoryActions() const { return *historyActions; }
    InstrumentMenu& GetInstrumentMenu() const { return *instrumentMenu; }
    QAction& GetExitAction() const { return *exitAction; }
    RecentFolders& GetRecentFolders() const { return *recentFolders; }
    KeyPlayer& GetKeyPlayer() const { return *keyPlayer; }
    ComputerKeyboard& GetComputerKeyboard() const { return *computerKeyboard; }
    TappingMenu& GetTappingMenu() const { return *tappingMenu; }
    MidiMenu& GetMidiMenu() const { return *midiMenu; }

    // Opens the pair in the folder as Open does (asking first about unsaved changes), without asking for the
    // folder.
    void OpenFolder(const QString& folder);
    // Selects the sample with the most points (the first of them), if there is one.
    void SelectLargestSample();
    // What a drop on the sample list does: row -1 appends; a multisample is built with Shift held.
    void DropFiles(const QStringList& paths, int row, bool isMultisampleWanted);

    // Runs work with a progress dialog that follows the lists' changes and the files inserted; an error
    // leaving it is shown once the dialog has gone.
    void RunLong(const QString& label, const std::function<void()>& work);
    // As RunLong, handing the error back instead of showing it.
    std::exception_ptr CaptureLong(const QString& label, const std::function<void()>& work);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildPlaybackMenu();
    void BuildOptionsMenu();
    void BuildHelpMenu();
    void BuildPlaybackControls(QToolBar& toolBar);
    void BuildKeys(QMenu& menu);
    QAction* AddCommandAction(QMenu& menu, const QString& text, const QKeySequence& shortcut);
    void RunLongCommand(CommandBinding& binding, const QString& label);
    void FollowSelectedSample();
    void ShowSampleOfSelectedZone();
    void UpdateTitle();
    void FollowCurrentPath();
    void RefreshDeviceChoice();

    MainWindowViewModel& viewModel;
    ErrorReporter errorReporter;
    PropertyBinding* viewModelBinding;
    DialogPresenter* presenter;
    MultisamplePane* multisamplePane = nullptr;
    KeyZonePane* keyZonePane = nullptr;
    SamplePane* samplePane = nullptr;
    EditorPanel* editorPanel = nullptr;
    WaveformPane* waveformPane = nullptr;
    MemoryMeter* memoryMeter = nullptr;
    RepairsBar* repairsBar = nullptr;
    PairWatcher* pairWatcher = nullptr;
    QMenu* fileMenu = nullptr;
    HistoryActions* historyActions = nullptr;
    QToolBar* documentToolBar = nullptr;
    QAction* exitAction = nullptr;
    RecentFolders* recentFolders = nullptr;
    QAction* playbackAction = nullptr;
    QComboBox* deviceChoice = nullptr;
    // The commands of the selected sample, exchanged when the selection moves.
    std::vector<CommandBinding*> sampleCommands;
    PropertyBinding* selectedSampleBinding = nullptr;
    std::unique_ptr<WaveFileDrop> waveFileDrop;
    std::unique_ptr<InstrumentMenu> instrumentMenu;
    ProgressMonitor* progressMonitor = nullptr;
    KeyPlayer* keyPlayer = nullptr;
    ComputerKeyboard* computerKeyboard = nullptr;
    TappingMenu* tappingMenu = nullptr;
    MidiMenu* midiMenu = nullptr;
};

} // namespace Velmora::Desktop
