#pragma once

#include <cstdint>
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
    using Record = Index;
    using Field = Index::Field;

    IndexViewModel(std::shared_ptr<Index> index, MainWindowViewModel& mainWindowViewModel,
                   MultisampleViewModel& multisampleViewModel);
    ~IndexViewModel() override;

    using StringCollection = Tarvenel::Collections::ObservableCollection<stdext::tstring>;

    // Stops following SampleNames. Calling it again does nothing.
    void Dispose();

    // For the multisample row, which passes on every change of MainWindowViewModel's SampleNames.
    void SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e);

    // The position of this row in its multisample row's Indices, -1 while it is in none.
    int GetNumber() const { return number; }
    // For the change handler of that list, which keeps the number (RowNumbering.h).
    void SetNumber(int value) { number = value; }
    const MultisampleViewModel& GetMultisample() const { return multisampleViewModel; }

    // The record's numbers by their field; the named accessors forward here, and a change is announced under
    // the field's name (a new SampleId announces SampleName as well).
    std::int64_t GetField(Field field) const { return index->Get(field); }
    void SetField(Field field, std::int64_t value);

    // -1 plays no sample.
    int GetSampleId() const { return static_cast<int>(GetField(Field::SampleId)); }
    void SetSampleId(int value) { SetField(Field::SampleId, value); }
    // The name of the sample played, "No Sample" for -1, and empty for a SampleId that names no sample.
    stdext::tstring GetSampleName() const;
    int GetBank() const { return static_cast<int>(GetField(Field::Bank)); }
    void SetBank(int value) { SetField(Field::Bank, value); }
    int GetTopKey() const { return static_cast<int>(GetField(Field::TopKey)); }
    void SetTopKey(int value) { SetField(Field::TopKey, value); }
    // Why a top key would break the rise of the top keys from zone to zone, which a save refuses ("it does
    // not lie above zone 0's TopKey 72 (C5)"); empty when it keeps them rising. The setter stores it all
    // the same, as a step on the way to another order.
    stdext::tstring DescribeTopKeyOrder(int key) const;
    int GetOriginalKey() const { return static_cast<int>(GetField(Field::OriginalKey)); }
    void SetOriginalKey(int value) { SetField(Field::OriginalKey, value); }
    bool GetConstantPitch() const { return GetField(Field::ConstantPitch) != 0; }
    void SetConstantPitch(bool value) { SetField(Field::ConstantPitch, value ? 1 : 0); }
    int GetPitch() const { return static_cast<int>(GetField(Field::Pitch)); }
    void SetPitch(int value) { SetField(Field::Pitch, value); }
    int GetLevel() const { return static_cast<int>(GetField(Field::Level)); }
    void SetLevel(int value) { SetField(Field::Level, value); }
    int GetUnknown1() const { return static_cast<int>(GetField(Field::Unknown1)); }
    void SetUnknown1(int value) { SetField(Field::Unknown1, value); }
    int GetUnknown2() const { return static_cast<int>(GetField(Field::Unknown2)); }
    void SetUnknown2(int value) { SetField(Field::Unknown2, value); }
    int GetFilterCutoff() const { return static_cast<int>(GetField(Field::FilterCutoff)); }
    void SetFilterCutoff(int value) { SetField(Field::FilterCutoff, value); }
    int GetFilterResonance() const { return static_cast<int>(GetField(Field::FilterResonance)); }
    void SetFilterResonance(int value) { SetField(Field::FilterResonance, value); }
    int GetFadeInTime() const { return static_cast<int>(GetField(Field::FadeInTime)); }
    void SetFadeInTime(int value) { SetField(Field::FadeInTime, value); }
    int GetUnknown3() const { return static_cast<int>(GetField(Field::Unknown3)); }
    void SetUnknown3(int value) { SetField(Field::Unknown3, value); }
    int GetLevelBoost() const { return static_cast<int>(GetField(Field::LevelBoost)); }
    void SetLevelBoost(int value) { SetField(Field::LevelBoost, value); }
    int GetLowBoost() const { return static_cast<int>(GetField(Field::LowBoost)); }
    void SetLowBoost(int value) { SetField(Field::LowBoost, value); }
    int GetEqLow() const { return static_cast<int>(GetField(Field::EqLow)); }
    void SetEqLow(int value) { SetField(Field::EqLow, value); }
    int GetEqMid() const { return static_cast<int>(GetField(Field::EqMid)); }
    void SetEqMid(int value) { SetField(Field::EqMid, value); }
    int GetEqHigh() const { return static_cast<int>(GetField(Field::EqHigh)); }
    void SetEqHigh(int value) { SetField(Field::EqHigh, value); }

private:
    // Kept until destruction, so that a row still bound by the view after its removal reads its last values.
    std::shared_ptr<Index> index;
    MainWindowViewModel& mainWindowViewModel;
    MultisampleViewModel& multisampleViewModel;
    bool isDisposed = false;
    int number = -1;
};

} // namespace Velmora::Core::ViewModels
