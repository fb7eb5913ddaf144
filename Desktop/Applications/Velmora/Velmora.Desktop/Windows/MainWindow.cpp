#include "Windows/MainWindow.h"

#include <any>

#include <QCloseEvent>
#include <QDir>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Binding/CommandBinding.h"
#include "Binding/PropertyBinding.h"
#include "Dialogs/DialogPresenter.h"
#include "Tarvenel/ComponentModel/CancelEventArgs.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/MemoryMeter.h"
#include "Views/RepairsBar.h"
#include "Views/SampleListView.h"
#include "Windows/EditorPanel.h"
#include "Windows/InstrumentMenu.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MultisamplePane.h"
#include "Windows/PairWatcher.h"
#include "Windows/ProgressMonitor.h"
#include "Windows/RecentFolders.h"
#include "Windows/SamplePane.h"
#include "Windows/WaveFileDrop.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop
{
namespace
{

// The least width shows the longest label beside its field; the first width shows the tabs as well.
constexpr int EditorPanelMinimumWidth = 300;
constexpr int EditorPanelWidth = 345;
// Long enough to read what a linked pair's other side stored otherwise.
constexpr int LinkedPairNoteTimeout = 8000;

} // namespace

MainWindow::MainWindow(MainWindowViewModel& viewModel, QWidget* parent)
    : QMainWindow(parent), viewModel(viewModel), errorReporter(this),
      viewModelBinding(new PropertyBinding(viewModel, {}, this)),
      presenter(new DialogPresenter(viewModel, *this, errorReporter))
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora-desktop")));
    BuildLayout();
    BuildFileMenu();
    BuildEditMenu();
    BuildPlaybackMenu();
    BuildOptionsMenu();
    BuildHelpMenu();
    waveFileDrop = std::make_unique<WaveFileDrop>(viewModel, *presenter,
                                                  [this](const std::function<void()>& work)
                                                  { RunLong(tr("Adding WAVE files..."), work); });
    presenter->SetFileProgress(
        [this](int file, int fileCount)
        {
            if (progressMonitor)
            {
                progressMonitor->SetProgress(file, fileCount);
            }
        });
    // A drop is handled once the drag is over, so that its dialogs do not run inside the drag.
    connect(&samplePane->GetView(), &SampleListView::filesDropped, this, &MainWindow::DropFiles,
            Qt::QueuedConnection);
    viewModelBinding->On({L"CurrentPath", L"IsModified"}, this, [this] { UpdateTitle(); });
    viewModelBinding->On({L"CurrentPath"}, this, [this] { FollowCurrentPath(); });
    pairWatcher = new PairWatcher(viewModel, errorReporter, this);
    viewModelBinding->On({L"CurrentPath"}, pairWatcher, [this] { pairWatcher->Rewatch(); });
    viewModelBinding->On({L"SelectedSample"}, this, [this] { FollowSelectedSample(); });
    viewModelBinding->On({L"LinkedPairNote"}, this,
                         [this]
                         {
                             statusBar()->showMessage(
                                 QString::fromStdWString(GetViewModel().GetLinkedPairNote()),
                                 LinkedPairNoteTimeout);
                         });
    FollowSelectedSample();
    viewModelBinding->On({L"SelectedIndex"}, this, [this] { ShowSampleOfSelectedZone(); });
    UpdateTitle();
    resize(DefaultSize);
}

MainWindow::~MainWindow()
{
    // A field being edited commits when it loses the focus: let it lose it now, while the window is whole,
    // rather than while Qt takes the window apart and the commit's handlers would reach a half-destroyed one.
    if (QWidget* focused = focusWidget())
    {
        focused->clearFocus();
    }
}

void MainWindow::BuildLayout()
{
    multisamplePane = new MultisamplePane(viewModel, *viewModelBinding, errorReporter);
    keyZonePane = new KeyZonePane(viewModel, *viewModelBinding, errorReporter);
    samplePane = new SamplePane(viewModel, *viewModelBinding, errorReporter);
    editorPanel = new EditorPanel(viewModel, *viewModelBinding, errorReporter);
    waveformPane = new WaveformPane(viewModel, *viewModelBinding, errorReporter);
    memoryMeter = new MemoryMeter(viewModel);

    // The multisamples with their key zones above, the samples beside the waveform of the selected one
    // below, the editor panel on the right: so every list is as wide as its columns need on a 1366×768
    // screen, and the waveform has the rest of its row.
    auto* zones = new QSplitter(Qt::Horizontal);
    zones->addWidget(multisamplePane);
    zones->addWidget(keyZonePane);
    zones->setSizes({multisamplePane->GetList().GetFittedWidth(), keyZonePane->GetList().GetFittedWidth()});
    zones->setStretchFactor(1, 1);
    auto* samples = new QSplitter(Qt::Horizontal);
    samples->addWidget(samplePane);
    samples->addWidget(waveformPane);
    const int samplesWidth = samplePane->GetList().GetFittedWidth();
    samples->setSizes({samplesWidth, DefaultSize.width() - samplesWidth});
    samples->setStretchFactor(1, 1);
    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(zones);
    left->addWidget(samples);
    left->setSizes({DefaultSize.height() / 2, DefaultSize.height() / 2});
    auto* main = new QSplitter(Qt::Horizontal);
    main->addWidget(left);
    main->addWidget(editorPanel);
    main->setSizes({DefaultSize.width() - EditorPanelWidth, EditorPanelWidth});
    main->setStretchFactor(0, 1);
    editorPanel->setMinimumWidth(EditorPanelMinimumWidth);
    repairsBar = new RepairsBar(viewModel);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(repairsBar);
    column->addWidget(main, 1);
    setCentralWidget(central);
    statusBar()->addPermanentWidget(memoryMeter);
}

void MainWindow::UpdateTitle()
{
    const QString path = QString::fromStdWString(viewModel.GetCurrentPath());
    const QString folder = path.isEmpty() ? tr("untitled") : QDir::toNativeSeparators(QDir::cleanPath(path));
    setWindowTitle(tr("%1[*] - Velmora").arg(folder));
    setWindowModified(viewModel.IsModified());
}

void MainWindow::FollowCurrentPath()
{
    recentFolders->Add(QString::fromStdWString(viewModel.GetCurrentPath()));
}

// The waveform shows what the selected zone plays; a zone that plays no sample leaves the selection. The
// editor stays on the tab the user was at, the zone's.
void MainWindow::ShowSampleOfSelectedZone()
{
    const auto& zone = viewModel.GetSelectedIndex();
    const int sampleId = zone ? zone->GetSampleId() : -1;
    if (sampleId >= 0 && sampleId < viewModel.GetSamples().GetCount())
    {
        const int tab = editorPanel->currentIndex();
        errorReporter.Run([&] { viewModel.SetSelectedSample(viewModel.GetSamples()[sampleId]); });
        editorPanel->setCurrentIndex(tab);
    }
}

void MainWindow::FollowSelectedSample()
{
    const auto& sample = viewModel.GetSelectedSample();
    delete selectedSampleBinding;
    selectedSampleBinding = nullptr;
    if (sample)
    {
        // The view model decodes a sample when it is selected, so a new filter takes effect on selecting
        // it again: the waveform and playback then follow the coefficients as they are edited.
        selectedSampleBinding = new PropertyBinding(*sample, sample, this);
        selectedSampleBinding->On({L"FilterCoefficient1", L"FilterCoefficient2"}, this,
                                  [this] { viewModel.SetSelectedSample(viewModel.GetSelectedSample()); });
    }
    using Command = Core::ViewModels::SampleViewModel::ICommand& (Core::ViewModels::SampleViewModel::*)();
    static constexpr Command commands[] = {
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromStartAddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset1AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset2AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset3AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset4AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset5AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset6AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset7AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStartSamplePlaybackFromOffset8AddressCommand,
        &Core::ViewModels::SampleViewModel::GetStopSamplePlaybackCommand};
    for (std::size_t command = 0; command < sampleCommands.size(); ++command)
    {
        sampleCommands[command]->SetCommand(sample ? &((*sample).*commands[command])() : nullptr, sample);
    }
}

void MainWindow::OpenFolder(const QString& folder)
{
    RunLong(tr("Opening %1...").arg(folder),
            [&] { viewModel.GetOpenFolderCommand().Execute(std::any(folder.toStdWString())); });
}

void MainWindow::SelectLargestSample()
{
    const auto& samples = viewModel.GetSamples();
    std::shared_ptr<Core::ViewModels::SampleViewModel> largest;
    for (const auto& sample : samples)
    {
        if (!largest || sample->GetActualEndAddress() - sample->GetActualStartAddress() >
                            largest->GetActualEndAddress() - largest->GetActualStartAddress())
        {
            largest = sample;
        }
    }
    if (largest)
    {
        viewModel.SetSelectedSample(largest);
    }
}

void MainWindow::DropFiles(const QStringList& paths, int row, bool isMultisampleWanted)
{
    const std::vector<std::wstring> fileNames = WaveFileDrop::CollectFiles(paths);
    if (fileNames.empty())
    {
        return;
    }
    errorReporter.Run(
        [&]
        {
            if (isMultisampleWanted)
            {
                waveFileDrop->InsertAsMultisample(fileNames, row);
            }
            else
            {
                waveFileDrop->Insert(fileNames, row);
            }
        });
}

void MainWindow::RunLong(const QString& label, const std::function<void()>& work)
{
    errorReporter.Report(CaptureLong(label, work));
}

std::exception_ptr MainWindow::CaptureLong(const QString& label, const std::function<void()>& work)
{
    std::exception_ptr error;
    {
        ProgressMonitor monitor(*this, label);
        monitor.Follow(viewModel.GetMultisamples());
        monitor.Follow(viewModel.GetSamples());
        // Rows leave one at a time and the new image's rows come one at a time.
        const int rowsBefore = viewModel.GetMultisamples().GetCount() + viewModel.GetSamples().GetCount();
        monitor.SetEstimate(
            [this, rowsBefore]
            {
                auto& header = viewModel.GetMetaImageHeader();
                return rowsBefore + static_cast<int>(header.GetMultisampleCount() + header.GetSampleCount());
            });
        ProgressMonitor* const outer = std::exchange(progressMonitor, &monitor);
        error = ErrorReporter::Capture(work);
        progressMonitor = outer;
    }
    return error;
}

void MainWindow::RunLongCommand(CommandBinding& binding, const QString& label)
{
    binding.SetRunner([this, label](const std::function<void()>& execute) { RunLong(label, execute); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Tarvenel::ComponentModel::CancelEventArgs closing;
    const std::exception_ptr error =
        CaptureLong(tr("Saving..."), [&] { viewModel.GetExitConfirmCommand().Execute(&closing); });
    if (error || closing.GetCancel())
    {
        // A save that failed keeps the window, and the work, open.
        event->ignore();
        errorReporter.Report(error);
        return;
    }
    event->accept();
}

} // namespace Velmora::Desktop
