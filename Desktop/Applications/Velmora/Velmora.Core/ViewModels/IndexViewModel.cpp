#include "ViewModels/IndexViewModel.h"

#include <utility>

#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/RecordSetter.h"
#include "ViewModels/RowPosition.h"

namespace Velmora::Core::ViewModels
{

IndexViewModel::IndexViewModel(std::shared_ptr<Index> index, MainWindowViewModel& mainWindowViewModel,
                               MultisampleViewModel& multisampleViewModel)
    : index(std::move(index)), mainWindowViewModel(mainWindowViewModel),
      multisampleViewModel(multisampleViewModel)
{
}

IndexViewModel::~IndexViewModel()
{
    Dispose();
}

void IndexViewModel::Dispose()
{
    isDisposed = true;
}

int IndexViewModel::GetNumber() const
{
    return GetRowPosition(multisampleViewModel.GetIndices(), this);
}

int IndexViewModel::GetSampleId() const
{
    return index->GetSampleId();
}

void IndexViewModel::SetSampleId(int value)
{
    ConvertErrors(
        [&]
        {
            if (ApplyRecordSetter(mainWindowViewModel, *this, L"SampleId",
                                  [&] { return index->SetSampleId(value); }))
            {
                RaisePropertyChanged(L"SampleName");
            }
        });
}

stdext::tstring IndexViewModel::GetSampleName() const
{
    const auto& sampleNames = mainWindowViewModel.GetSampleNames();
    const int entry = index->GetSampleId() + 1;
    // The record accepts any SampleId up to 32767, whether or not a sample has that number.
    if (entry < 0 || entry >= sampleNames.GetCount())
    {
        return {};
    }
    return sampleNames[entry];
}

int IndexViewModel::GetBank() const
{
    return index->GetBank();
}

void IndexViewModel::SetBank(int value)
{
    SetField(L"Bank", &Index::SetBank, value);
}

int IndexViewModel::GetTopKey() const
{
    return index->GetTopKey();
}

void IndexViewModel::SetTopKey(int value)
{
    SetField(L"TopKey", &Index::SetTopKey, value);
}

int IndexViewModel::GetOriginalKey() const
{
    return index->GetOriginalKey();
}

void IndexViewModel::SetOriginalKey(int value)
{
    SetField(L"OriginalKey", &Index::SetOriginalKey, value);
}

bool IndexViewModel::GetConstantPitch() const
{
    return index->GetConstantPitch();
}

void IndexViewModel::SetConstantPitch(bool value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"ConstantPitch",
                      [&] { return index->SetConstantPitch(value); });
}

int IndexViewModel::GetPitch() const
{
    return index->GetPitch();
}

void IndexViewModel::SetPitch(int value)
{
    SetField(L"Pitch", &Index::SetPitch, value);
}

int IndexViewModel::GetLevel() const
{
    return index->GetLevel();
}

void IndexViewModel::SetLevel(int value)
{
    SetField(L"Level", &Index::SetLevel, value);
}

int IndexViewModel::GetUnknown1() const
{
    return index->GetUnknown1();
}

void IndexViewModel::SetUnknown1(int value)
{
    SetField(L"Unknown1", &Index::SetUnknown1, value);
}

int IndexViewModel::GetUnknown2() const
{
    return index->GetUnknown2();
}

void IndexViewModel::SetUnknown2(int value)
{
    SetField(L"Unknown2", &Index::SetUnknown2, value);
}

int IndexViewModel::GetFilterCutoff() const
{
    return index->GetFilterCutoff();
}

void IndexViewModel::SetFilterCutoff(int value)
{
    SetField(L"FilterCutoff", &Index::SetFilterCutoff, value);
}

int IndexViewModel::GetFilterResonance() const
{
    return index->GetFilterResonance();
}

void IndexViewModel::SetFilterResonance(int value)
{
    SetField(L"FilterResonance", &Index::SetFilterResonance, value);
}

int IndexViewModel::GetFadeInTime() const
{
    return index->GetFadeInTime();
}

void IndexViewModel::SetFadeInTime(int value)
{
    SetField(L"FadeInTime", &Index::SetFadeInTime, value);
}

int IndexViewModel::GetUnknown3() const
{
    return index->GetUnknown3();
}

void IndexViewModel::SetUnknown3(int value)
{
    SetField(L"Unknown3", &Index::SetUnknown3, value);
}

int IndexViewModel::GetLevelBoost() const
{
    return index->GetLevelBoost();
}

void IndexViewModel::SetLevelBoost(int value)
{
    SetField(L"LevelBoost", &Index::SetLevelBoost, value);
}

int IndexViewModel::GetLowBoost() const
{
    return index->GetLowBoost();
}

void IndexViewModel::SetLowBoost(int value)
{
    SetField(L"LowBoost", &Index::SetLowBoost, value);
}

int IndexViewModel::GetEqLow() const
{
    return index->GetEqLow();
}

void IndexViewModel::SetEqLow(int value)
{
    SetField(L"EqLow", &Index::SetEqLow, value);
}

int IndexViewModel::GetEqMid() const
{
    return index->GetEqMid();
}

void IndexViewModel::SetEqMid(int value)
{
    SetField(L"EqMid", &Index::SetEqMid, value);
}

int IndexViewModel::GetEqHigh() const
{
    return index->GetEqHigh();
}

void IndexViewModel::SetEqHigh(int value)
{
    SetField(L"EqHigh", &Index::SetEqHigh, value);
}

void IndexViewModel::SetField(std::wstring_view propertyName, SetIntField set, int value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, propertyName, [&] { return (*index.*set)(value); });
}

void IndexViewModel::SampleNamesOnCollectionChanged(const StringCollection::EventArgs& e)
{
    if (isDisposed || e.GetAction() != Tarvenel::Collections::NotifyCollectionChangedAction::Replace)
    {
        // Inserted, removed and moved names move with their samples; the main window announces SampleId.
        return;
    }
    const int entry = index->GetSampleId() + 1;
    const int first = e.GetNewStartingIndex();
    if (first <= entry && entry < first + static_cast<int>(e.GetNewItems().size()))
    {
        RaisePropertyChanged(L"SampleName");
    }
}

} // namespace Velmora::Core::ViewModels
