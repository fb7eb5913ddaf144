#pragma once

#include <memory>
#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;
class MultisampleViewModel;

// Presents one key-zone index of a multisample: the sample it plays, its key range, pitch, level, filter,
// envelope, boost and equaliser settings. Every value is read from the record when asked for.
//
// Setters follow the record's rules: a value the record refuses leaves both unchanged and leaves as an error
// for the shell; a changed value marks the document modified and is announced under its property name.
// SampleName follows the main window's SampleNames list, whose changes the multisample row passes on, so a
// renamed sample is announced here; the main window and the multisample row announce Number and SampleId
// when rows move (RaisePropertyChanged).
//
// Thread: the user-interface thread only. Lifecycle: made by its multisample row and disposed when it leaves
// that row's Indices; it never outlives the main window view model or its multisample row.
class IndexViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    using Index = DataModels::SampleImage::Index;

    IndexViewModel(std::shared_ptr<Index> index, MainWindowViewModel& mainWindowViewModel,
                   MultisampleViewModel& multisampleViewModel);
    ~IndexViewModel() override;

    using StringCollection = Tarvenel::Collections::ObservableCollection<stdext::tstring>;

    // Stops following SampleNames. Calling it again does nothing.
    void Dispose();

    // For the multisample row, which passes on every change of MainWindowViewModel's SampleNames.
    void SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e);

    // The position of this row in its multisample row's Indices, -1 while it is in none.
    int GetNumber() const;
    const MultisampleViewModel& GetMultisample() const { return multisampleViewModel; }

    // -1 plays no sample.
    int GetSampleId() const;
    void SetSampleId(int value);
    // The name of the sample played, "No Sample" for -1, and empty for a SampleId that names no sample.
    stdext::tstring GetSampleName() const;

    int GetBank() const;
    void SetBank(int value);
    int GetTopKey() const;
    void SetTopKey(int value);
    int GetOriginalKey() const;
    void SetOriginalKey(int value);
    bool GetConstantPitch() const;
    void SetConstantPitch(bool value);
    int GetPitch() const;
    void SetPitch(int value);
    int GetLevel() const;
    void SetLevel(int value);
    int GetUnknown1() const;
    void SetUnknown1(int value);
    int GetUnknown2() const;
    void SetUnknown2(int value);
    int GetFilterCutoff() const;
    void SetFilterCutoff(int value);
    int GetFilterResonance() const;
    void SetFilterResonance(int value);
    int GetFadeInTime() const;
    void SetFadeInTime(int value);
    int GetUnknown3() const;
    void SetUnknown3(int value);
    int GetLevelBoost() const;
    void SetLevelBoost(int value);
    int GetLowBoost() const;
    void SetLowBoost(int value);
    int GetEqLow() const;
    void SetEqLow(int value);
    int GetEqMid() const;
    void SetEqMid(int value);
    int GetEqHigh() const;
    void SetEqHigh(int value);

private:
    using SetIntField = bool (Index::*)(int);

    void SetField(std::wstring_view propertyName, SetIntField set, int value);

    // Kept until destruction, so that a row still bound by the view after its removal reads its last values.
    std::shared_ptr<Index> index;
    MainWindowViewModel& mainWindowViewModel;
    MultisampleViewModel& multisampleViewModel;
    bool isDisposed = false;
};

} // namespace Velmora::Core::ViewModels
