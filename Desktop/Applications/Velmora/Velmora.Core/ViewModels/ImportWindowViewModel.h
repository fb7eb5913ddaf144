#pragma once

#include <memory>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"

namespace Velmora::Core::ViewModels
{

class ImportMultisampleViewModel;
class ImportSampleViewModel;

// The import window: the multisamples and samples of a second image, each with a check box, and commands
// that check or clear a whole list. Selecting a multisample selects the samples its indices play and keeps
// them selected while any selected multisample needs them, so an import never takes a multisample without
// its samples. Row k of each list is record k of the loaded image; the main window turns the check boxes
// into the flags of the import.
//
// Thread: the user-interface thread only. Lifecycle: made by the main window for one showing of the import
// window and disposed after it; it owns its image until then.
class ImportWindowViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    using MultisampleCollection =
        Tarvenel::Collections::ObservableCollection<std::shared_ptr<ImportMultisampleViewModel>>;
    using SampleCollection =
        Tarvenel::Collections::ObservableCollection<std::shared_ptr<ImportSampleViewModel>>;
    using ICommand = Tarvenel::Windows::Input::ICommand;

    // Loads the pair in the folder. A pair that cannot be read, or whose structure is unsound, is refused
    // with an error that names the first broken rule, and nothing is offered.
    explicit ImportWindowViewModel(const stdext::tstring& path);
    ~ImportWindowViewModel() override;

    // Detaches and disposes every row, empties both lists and releases the image. Calling it again does
    // nothing.
    void Dispose();

    MultisampleCollection& GetMultisamples() { return multisamples; }
    SampleCollection& GetSamples() { return samples; }
    const DataModels::SampleImage& GetSampleImage() const { return *sampleImage; }

    ICommand& GetCheckAllMultisamplesCommand() { return checkAllMultisamplesCommand; }
    ICommand& GetUncheckAllMultisamplesCommand() { return uncheckAllMultisamplesCommand; }
    ICommand& GetCheckAllSamplesCommand() { return checkAllSamplesCommand; }
    ICommand& GetUncheckAllSamplesCommand() { return uncheckAllSamplesCommand; }

private:
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;
    using EventToken = Tarvenel::ComponentModel::EventToken;

    void AddSampleRows();
    void AddMultisampleRows();
    void AddDependences(int multisampleId);

    void CheckAllMultisamplesCommandOnExecute();
    bool CheckAllMultisamplesCommandOnCanExecute() const;
    void UncheckAllMultisamplesCommandOnExecute();
    bool UncheckAllMultisamplesCommandOnCanExecute() const;
    void CheckAllSamplesCommandOnExecute();
    bool CheckAllSamplesCommandOnCanExecute() const;
    void UncheckAllSamplesCommandOnExecute();
    bool UncheckAllSamplesCommandOnCanExecute() const;

    void MultisampleOnPropertyChanged(const ImportMultisampleViewModel& row,
                                      const Tarvenel::ComponentModel::PropertyChangedEventArgs& e);
    void SampleOnPropertyChanged(const ImportSampleViewModel& row,
                                 const Tarvenel::ComponentModel::PropertyChangedEventArgs& e);

    void DisposeMultisampleRows();
    void DisposeSampleRows();

    std::unique_ptr<DataModels::SampleImage> sampleImage;
    MultisampleCollection multisamples;
    SampleCollection samples;
    int selectedMultisampleCount = 0;
    int selectedSampleCount = 0;
    int independentSampleCount = 0;
    RelayCommand checkAllMultisamplesCommand;
    RelayCommand uncheckAllMultisamplesCommand;
    RelayCommand checkAllSamplesCommand;
    RelayCommand uncheckAllSamplesCommand;
    // The window's own subscription to each row, by row position.
    std::vector<EventToken> multisampleTokens;
    std::vector<EventToken> sampleTokens;
    // By multisample row position: the subscriptions of the sample rows that depend on it, one per index.
    std::vector<std::vector<EventToken>> dependenceTokens;
    bool isDisposed = false;
};

} // namespace Velmora::Core::ViewModels
