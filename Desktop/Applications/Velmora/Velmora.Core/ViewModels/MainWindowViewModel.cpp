/*
 * Builds the main window's view model, ties its commands to their handlers and passes settings,
 * playback and sample values on to the data model. A setter for a data model setting lets the data
 * model decide whether anything changed and raises the property change just then. The modified
 * flag and the history are kept in step by SetIsModified. Dispose takes everything down in a fixed
 * order and leaves no data model, so the object must not be used after it.
 */
#include "ViewModels/MainWindowViewModel.h"

#include "DataModels/MainDataModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{

using Tarvenel::ComponentModel::CancelEventArgs;

// The header's view model is built from the data model, so mainDataModel has to be declared before
// it: members are initialized in the order of declaration, not of this list. The commands capture
// this and stay valid only while the object remains at its address.
MainWindowViewModel::MainWindowViewModel(const Orbilex::Multimedia::AudioBackend& audioBackend)
    : mainDataModel(std::make_unique<DataModels::MainDataModel>(audioBackend)),
      metaImageHeader(std::make_unique<MetaImageHeaderViewModel>(mainDataModel->GetMetaImageHeader(), *this)),
      newCommand([this] { NewCommandOnExecute(); }), openCommand([this] { OpenCommandOnExecute(); }),
      openFolderCommand([this](const stdext::tstring& folder) { OpenFolderCommandOnExecute(folder); }),
      saveCommand([this] { SaveCommandOnExecute(); }), saveAsCommand([this] { SaveAsCommandOnExecute(); }),
      importCommand([this] { ImportCommandOnExecute(); }),
      exitConfirmCommand([this](CancelEventArgs* e) { ExitConfirmCommandOnExecute(e); }),
      appendMultisampleCommand([this] { AppendMultisampleCommandOnExecute(); }),
      insertMultisampleCommand([this] { InsertMultisampleCommandOnExecute(); },
                               [this] { return IsMultisampleSelected(); }),
      copyMultisampleCommand([this] { CopyMultisampleCommandOnExecute(); },
                             [this] { return IsMultisampleSelected(); }),
      upMultisampleCommand([this] { UpMultisampleCommandOnExecute(); },
                           [this] { return UpMultisampleCommandOnCanExecute(); }),
      downMultisampleCommand([this] { DownMultisampleCommandOnExecute(); },
                             [this] { return DownMultisampleCommandOnCanExecute(); }),
      removeMultisampleCommand([this] { RemoveMultisampleCommandOnExecute(); },
                               [this] { return IsMultisampleSelected(); }),
      appendSampleCommand([this] { AppendWaveFiles(false); }),
      appendFittedSampleCommand([this] { AppendWaveFiles(true); }),
      insertSampleCommand([this] { InsertSampleCommandOnExecute(); }, [this] { return IsSampleSelected(); }),
      copySampleCommand([this] { CopySampleCommandOnExecute(); }, [this] { return IsSampleSelected(); }),
      upSampleCommand([this] { UpSampleCommandOnExecute(); },
                      [this] { return UpSampleCommandOnCanExecute(); }),
      downSampleCommand([this] { DownSampleCommandOnExecute(); },
                        [this] { return DownSampleCommandOnCanExecute(); }),
      removeSampleCommand([this] { RemoveSampleCommandOnExecute(); }, [this] { return IsSampleSelected(); }),
      exportSampleCommand([this] { ExportSampleCommandOnExecute(); }, [this] { return IsSampleSelected(); }),
      showEmphasisFilterImpulseResponseCommand([this]
                                               { ShowEmphasisFilterImpulseResponseCommandOnExecute(); },
                                               [this] { return IsSampleSelected(); }),
      undoCommand([this] { UndoCommandOnExecute(); }, [this] { return history.CanUndo(); }),
      redoCommand([this] { RedoCommandOnExecute(); }, [this] { return history.CanRedo(); })
{
    // The subscriptions start before any row can exist, so no row escapes the handlers. Dispose
    // needs the tokens to end them.
    multisamplesChangedToken = multisamples.CollectionChanged().Subscribe(
        [this](MultisampleCollection&, const MultisampleCollection::EventArgs& e)
        { MultisamplesOnCollectionChanged(e); });
    samplesChangedToken = samples.CollectionChanged().Subscribe(
        [this](SampleCollection&, const SampleCollection::EventArgs& e) { SamplesOnCollectionChanged(e); });
    // The entry for no sample comes first, ahead of any names added later.
    sampleNames.Add(stdext::tstring(NoSampleName));
    FillAudioOutputDeviceNames();
}

// If Dispose has already been called, the second call returns at once. An exception leaving a
// destructor would end the program, hence the catch.
MainWindowViewModel::~MainWindowViewModel()
{
    try
    {
        Dispose();
    }
    catch (...)
    {
        // A destructor reports nothing; the rows and the data model are released all the same.
    }
}

// Adds the names in the order of their ids, starting from 0, so that a name's position in the list
// is the device's id.
void MainWindowViewModel::FillAudioOutputDeviceNames()
{
    for (int id = 0; id < mainDataModel->GetAudioOutputDeviceCount(); ++id)
    {
        audioOutputDeviceNames.Add(mainDataModel->GetAudioOutputDeviceName(id));
    }
}

// Callers pass the data model setter's result as changed. The setter has therefore run before the
// property is announced, and listeners read the new value.
void MainWindowViewModel::AnnounceIf(bool changed, std::wstring_view propertyName)
{
    if (changed)
    {
        RaisePropertyChanged(propertyName);
    }
}

void MainWindowViewModel::SetCurrentPath(const stdext::tstring& value)
{
    // Clearing the path, as for a document without a folder, keeps the last folder that was in
    // use.
    if (!value.empty())
    {
        lastFolder = value;
    }
    SetProperty(currentPath, value, L"CurrentPath");
}

// The history is told even if the flag already has the value: a second change outside a step must
// also make it forget the saved state. Inside an open step the saved state is kept, so that
// undoing can lead back to it.
void MainWindowViewModel::SetIsModified(bool value)
{
    // Unmodified is the pair on disk; a change outside any step leaves no position of the history there.
    if (!value)
    {
        history.MarkSaved();
    }
    else if (!history.IsStepOpen())
    {
        history.ForgetSavedState();
    }
    SetProperty(isModified, value, L"IsModified");
}

std::uint32_t MainWindowViewModel::GetActualSampleDataSize() const
{
    return mainDataModel->GetActualSampleDataSize();
}

bool MainWindowViewModel::IsAutoNormalizationEnabled() const
{
    return mainDataModel->IsAutoNormalizationEnabled();
}

void MainWindowViewModel::SetIsAutoNormalizationEnabled(bool value)
{
    AnnounceIf(mainDataModel->SetAutoNormalizationEnabled(value), L"IsAutoNormalizationEnabled");
}

DataModels::NormalizationMode MainWindowViewModel::GetNormalizationMode() const
{
    return mainDataModel->GetNormalizationMode();
}

// Announces the on/off property too, since a new mode can change what it returns.
void MainWindowViewModel::SetNormalizationMode(DataModels::NormalizationMode value)
{
    if (mainDataModel->SetNormalizationMode(value))
    {
        RaisePropertyChanged(L"NormalizationMode");
        RaisePropertyChanged(L"IsAutoNormalizationEnabled");
    }
}

const DataModels::WaveImportSettings& MainWindowViewModel::GetWaveImportSettings() const
{
    return mainDataModel->GetWaveImportSettings();
}

void MainWindowViewModel::SetWaveImportSettings(const DataModels::WaveImportSettings& value)
{
    AnnounceIf(mainDataModel->SetWaveImportSettings(value), L"WaveImportSettings");
}

const DataModels::ExportRate& MainWindowViewModel::GetExportRate() const
{
    return mainDataModel->GetExportRate();
}

void MainWindowViewModel::SetExportRate(const DataModels::ExportRate& value)
{
    AnnounceIf(mainDataModel->SetExportRate(value), L"ExportRate");
}

bool MainWindowViewModel::AreUnknownFieldsEnabled() const
{
    return mainDataModel->AreUnknownFieldsEnabled();
}

void MainWindowViewModel::SetAreUnknownFieldsEnabled(bool value)
{
    AnnounceIf(mainDataModel->SetUnknownFieldsEnabled(value), L"AreUnknownFieldsEnabled");
}

bool MainWindowViewModel::IsSamplePlaybackEnabled() const
{
    return mainDataModel->IsSamplePlaybackEnabled();
}

void MainWindowViewModel::SetIsSamplePlaybackEnabled(bool value)
{
    // A key still held when the device closes would sound again once it opens.
    if (!value)
    {
        mainDataModel->ReleaseKey(-1);
    }
    AnnounceIf(mainDataModel->SetSamplePlaybackEnabled(value), L"IsSamplePlaybackEnabled");
}

int MainWindowViewModel::GetSelectedAudioOutputDeviceId() const
{
    return mainDataModel->GetSelectedAudioOutputDeviceId();
}

void MainWindowViewModel::SetSelectedAudioOutputDeviceId(int value)
{
    AnnounceIf(mainDataModel->SetSelectedAudioOutputDeviceId(value), L"SelectedAudioOutputDeviceId");
}

// The target's number is the index into the flags as well as into the property names.
void MainWindowViewModel::SetIsTappingEnabled(TappingTarget target, bool value)
{
    SetProperty(tappingFlags[static_cast<std::size_t>(target)], value, GetTappingPropertyName(target));
}

std::wstring_view MainWindowViewModel::GetTappingPropertyName(TappingTarget target)
{
    // The order must match TappingTarget. A name too many does not compile, but a missing one does
    // and leaves an empty string at the end, so a new target needs its name at the same position.
    static constexpr std::array<std::wstring_view, TappingTargetCount> PropertyNames{
        L"IsStartAddressTappingEnabled",   L"IsEndAddressTappingEnabled",
        L"IsLoopAddressTappingEnabled",    L"IsOffset1AddressTappingEnabled",
        L"IsOffset2AddressTappingEnabled", L"IsOffset3AddressTappingEnabled",
        L"IsOffset4AddressTappingEnabled", L"IsOffset5AddressTappingEnabled",
        L"IsOffset6AddressTappingEnabled", L"IsOffset7AddressTappingEnabled",
        L"IsOffset8AddressTappingEnabled", L"IsTopKeyTappingEnabled",
        L"IsOriginalKeyTappingEnabled",
    };
    return PropertyNames[static_cast<std::size_t>(target)];
}

void MainWindowViewModel::SetSampleDataMode(int value)
{
    SetProperty(sampleDataMode, value, L"SampleDataMode");
}

void MainWindowViewModel::ShowMessageBox(const stdext::tstring& message, const stdext::tstring& title)
{
    ShowMessageBoxRequestConfirmation context;
    context.SetTitle(title);
    context.SetMessage(message);
    showMessageBoxRequest.Raise(context);
}

void MainWindowViewModel::PlaySample(int sampleId, std::uint32_t startAddress)
{
    mainDataModel->PlaySample(sampleId, startAddress);
}

void MainWindowViewModel::StopSample()
{
    mainDataModel->StopSample();
}

// Gives an address only while this very sample is playing; silence and the playback of another
// sample both give no value.
std::optional<std::uint32_t> MainWindowViewModel::GetPlaybackAddress(int sampleId) const
{
    const auto playing = mainDataModel->GetPlayingAddress();
    if (!playing || playing->sampleId != sampleId)
    {
        return std::nullopt;
    }
    return playing->address;
}

double MainWindowViewModel::GetSampleData(int address)
{
    return ConvertErrors(
        [this, address]
        {
            // Mode 0 reads the decoded values, any other number the encoded ones.
            return sampleDataMode == 0 ? mainDataModel->GetDecodedSampleData(address)
                                       : mainDataModel->GetEncodedSampleData(address);
        });
}

// Can be called repeatedly. The flag is set before the work, so a call that fails half way is not
// resumed by the next one, including the destructor's.
void MainWindowViewModel::Dispose()
{
    if (isDisposed)
    {
        return;
    }
    isDisposed = true;
    // The selections go first, while the rows and the data model they refer to still exist.
    SetSelectedSample(nullptr);
    SetSelectedIndex(nullptr);
    SetSelectedMultisample(nullptr);
    // The rows are removed while the collections are still subscribed, so that the handlers see
    // them leave.
    RemoveAllRows();
    samples.CollectionChanged().Unsubscribe(samplesChangedToken);
    multisamples.CollectionChanged().Unsubscribe(multisamplesChangedToken);
    // The header's view model was built on data inside the data model and therefore has to go
    // before it.
    metaImageHeader->Dispose();
    metaImageHeader.reset();
    // Last: the audio output inside stops the render threads before the data they read goes.
    mainDataModel.reset();
}

} // namespace Velmora::Core::ViewModels
