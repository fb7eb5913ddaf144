#include "ViewModels/SampleViewModel.h"

#include <algorithm>
#include <utility>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/RecordSetter.h"
#include "ViewModels/RowPosition.h"
#include "ViewModels/StepDescription.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Sample = DataModels::SampleImage::Sample;
using AddressField = SampleViewModel::AddressField;

// How an address field reaches its record field, and the name it is announced under.
struct AddressFieldAccess
{
    std::wstring_view propertyName;
    std::uint32_t (Sample::*get)() const;
    bool (Sample::*set)(std::uint32_t);
};

constexpr std::array<AddressFieldAccess, SampleViewModel::AddressFieldCount> AddressFields{{
    {L"StartAddress", &Sample::GetStartAddress, &Sample::SetStartAddress},
    {L"EndAddress", &Sample::GetEndAddress, &Sample::SetEndAddress},
    {L"LoopAddress", &Sample::GetLoopAddress, &Sample::SetLoopAddress},
    {L"Offset1Address", &Sample::GetOffset1Address, &Sample::SetOffset1Address},
    {L"Offset2Address", &Sample::GetOffset2Address, &Sample::SetOffset2Address},
    {L"Offset3Address", &Sample::GetOffset3Address, &Sample::SetOffset3Address},
    {L"Offset4Address", &Sample::GetOffset4Address, &Sample::SetOffset4Address},
    {L"Offset5Address", &Sample::GetOffset5Address, &Sample::SetOffset5Address},
    {L"Offset6Address", &Sample::GetOffset6Address, &Sample::SetOffset6Address},
    {L"Offset7Address", &Sample::GetOffset7Address, &Sample::SetOffset7Address},
    {L"Offset8Address", &Sample::GetOffset8Address, &Sample::SetOffset8Address},
}};

// The fields that the record moves along when the start or end moves: loop, then offsets 1 to 8.
constexpr std::size_t FirstDependentField = static_cast<std::size_t>(AddressField::Loop);

constexpr std::array<AddressField, 9> PlaybackStartFields{
    AddressField::Start,   AddressField::Offset1, AddressField::Offset2,
    AddressField::Offset3, AddressField::Offset4, AddressField::Offset5,
    AddressField::Offset6, AddressField::Offset7, AddressField::Offset8,
};

const AddressFieldAccess& Access(AddressField field)
{
    return AddressFields[static_cast<std::size_t>(field)];
}

AddressField FieldAt(std::size_t position)
{
    return static_cast<AddressField>(position);
}

} // namespace

struct SampleViewModel::Commands
{
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;
    using CommandList = std::array<std::unique_ptr<RelayCommand>, AddressFieldCount>;

    CommandList previous;
    CommandList next;
    std::array<std::unique_ptr<RelayCommand>, PlaybackStartFields.size()> playback;
    std::unique_ptr<RelayCommand> stop;
    // Empty once the row is disposed, and for commands made after that.
    Tarvenel::ComponentModel::EventToken mainWindowChangedToken;
};

SampleViewModel::SampleViewModel(std::shared_ptr<Sample> sample, MainWindowViewModel& mainWindowViewModel)
    : sample(std::move(sample)), mainWindowViewModel(mainWindowViewModel),
      actualStartAddress(this->sample->GetStartAddress()), actualEndAddress(this->sample->GetEndAddress())
{
}

SampleViewModel::~SampleViewModel()
{
    Dispose();
}

void SampleViewModel::Dispose()
{
    isDisposed = true;
    if (commands && commands->mainWindowChangedToken)
    {
        mainWindowViewModel.PropertyChanged().Unsubscribe(
            std::exchange(commands->mainWindowChangedToken, {}));
    }
}

SampleViewModel::Commands& SampleViewModel::GetCommands()
{
    if (commands)
    {
        return *commands;
    }
    auto made = std::make_unique<Commands>();
    for (std::size_t position = 0; position < AddressFieldCount; ++position)
    {
        const AddressField field = FieldAt(position);
        made->previous[position] = std::make_unique<Commands::RelayCommand>(
            [this, field] { MoveAddressToPreviousZeroCrossPointCommandOnExecute(field); },
            [this, field] { return MoveAddressToPreviousZeroCrossPointCommandOnCanExecute(field); });
    }
    for (std::size_t position = 0; position < AddressFieldCount; ++position)
    {
        const AddressField field = FieldAt(position);
        made->next[position] = std::make_unique<Commands::RelayCommand>(
            [this, field] { MoveAddressToNextZeroCrossPointCommandOnExecute(field); },
            [this, field] { return MoveAddressToNextZeroCrossPointCommandOnCanExecute(field); });
    }
    for (std::size_t position = 0; position < PlaybackStartFields.size(); ++position)
    {
        const AddressField field = PlaybackStartFields[position];
        made->playback[position] = std::make_unique<Commands::RelayCommand>(
            [this, field] { StartSamplePlaybackCommandOnExecute(field); },
            [this] { return SamplePlaybackCommandOnCanExecute(); });
    }
    made->stop =
        std::make_unique<Commands::RelayCommand>([this] { StopSamplePlaybackCommandOnExecute(); },
                                                 [this] { return SamplePlaybackCommandOnCanExecute(); });
    // Only commands that exist can change their answer; a disposed row listens to nothing.
    if (!isDisposed)
    {
        made->mainWindowChangedToken = mainWindowViewModel.PropertyChanged().Subscribe(
            [this](Tarvenel::ComponentModel::BindableBase&,
                   const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
            {
                if (e.GetPropertyName() == L"IsSamplePlaybackEnabled")
                {
                    RequerySamplePlaybackCommands();
                }
            });
    }
    commands = std::move(made);
    return *commands;
}

int SampleViewModel::GetNumber() const
{
    return GetRowPosition(mainWindowViewModel.GetSamples(), this);
}

stdext::tstring SampleViewModel::GetName() const
{
    return TrimName(sample->GetName());
}

void SampleViewModel::SetName(const stdext::tstring& value)
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, StepDescription::ForSetting(L"Name", *this));
            if (!sample->SetName(value))
            {
                return;
            }
            auto& sampleNames = mainWindowViewModel.GetSampleNames();
            // Entry 0 is "No Sample"; a row outside Samples has no entry of its own.
            const int entry = GetNumber() + 1;
            if (entry > 0 && entry < sampleNames.GetCount())
            {
                sampleNames.SetItem(entry, GetName());
            }
            mainWindowViewModel.SetIsModified(true);
            RaisePropertyChanged(L"Name");
        });
}

template <class Set> void SampleViewModel::SetPlaybackField(std::wstring_view propertyName, Set&& set)
{
    if (ApplyRecordSetter(mainWindowViewModel, *this, propertyName, std::forward<Set>(set)))
    {
        mainWindowViewModel.GetMainDataModel().RefreshSamplePlayback();
    }
}

int SampleViewModel::GetPitch() const
{
    return sample->GetPitch();
}

void SampleViewModel::SetPitch(int value)
{
    SetPlaybackField(L"Pitch", [&] { return sample->SetPitch(value); });
}

int SampleViewModel::GetLoopTune() const
{
    return sample->GetLoopTune();
}

void SampleViewModel::SetLoopTune(int value)
{
    SetPlaybackField(L"LoopTune", [&] { return sample->SetLoopTune(value); });
}

int SampleViewModel::GetUnknown1() const
{
    return sample->GetUnknown1();
}

void SampleViewModel::SetUnknown1(int value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown1", [&] { return sample->SetUnknown1(value); });
}

bool SampleViewModel::GetReverse() const
{
    return sample->GetReverse();
}

void SampleViewModel::SetReverse(bool value)
{
    SetPlaybackField(L"Reverse", [&] { return sample->SetReverse(value); });
}

int SampleViewModel::GetUnknown2() const
{
    return sample->GetUnknown2();
}

void SampleViewModel::SetUnknown2(int value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown2", [&] { return sample->SetUnknown2(value); });
}

bool SampleViewModel::GetOneShot() const
{
    return sample->GetOneShot();
}

void SampleViewModel::SetOneShot(bool value)
{
    SetPlaybackField(L"OneShot", [&] { return sample->SetOneShot(value); });
}

bool SampleViewModel::GetBoost12dB() const
{
    return sample->GetBoost12dB();
}

void SampleViewModel::SetBoost12dB(bool value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Boost12dB", [&] { return sample->SetBoost12dB(value); });
}

int SampleViewModel::GetUnknown3() const
{
    return sample->GetUnknown3();
}

void SampleViewModel::SetUnknown3(int value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown3", [&] { return sample->SetUnknown3(value); });
}

double SampleViewModel::GetFilterCoefficient1() const
{
    return ToFilterCoefficient(sample->GetFilterCoefficient1());
}

void SampleViewModel::SetFilterCoefficient1(double value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"FilterCoefficient1",
                      [&] { return sample->SetFilterCoefficient1(ToStoredFilterCoefficient(value)); });
}

double SampleViewModel::GetFilterCoefficient2() const
{
    return ToFilterCoefficient(sample->GetFilterCoefficient2());
}

void SampleViewModel::SetFilterCoefficient2(double value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"FilterCoefficient2",
                      [&] { return sample->SetFilterCoefficient2(ToStoredFilterCoefficient(value)); });
}

std::uint32_t SampleViewModel::GetStartAddress() const
{
    return sample->GetStartAddress();
}

void SampleViewModel::SetStartAddress(std::uint32_t value)
{
    SetBoundaryAddress(AddressField::Start, std::max(value, actualStartAddress));
}

std::uint32_t SampleViewModel::GetEndAddress() const
{
    return sample->GetEndAddress();
}

void SampleViewModel::SetEndAddress(std::uint32_t value)
{
    SetBoundaryAddress(AddressField::End, std::min(value, actualEndAddress));
}

std::uint32_t SampleViewModel::GetLoopAddress() const
{
    return sample->GetLoopAddress();
}

void SampleViewModel::SetLoopAddress(std::uint32_t value)
{
    SetDependentAddress(AddressField::Loop, value);
}

std::uint32_t SampleViewModel::GetOffset1Address() const
{
    return sample->GetOffset1Address();
}

void SampleViewModel::SetOffset1Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset1, value);
}

std::uint32_t SampleViewModel::GetUnknown4() const
{
    return sample->GetUnknown4();
}

void SampleViewModel::SetUnknown4(std::uint32_t value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown4", [&] { return sample->SetUnknown4(value); });
}

std::uint32_t SampleViewModel::GetUnknown5() const
{
    return sample->GetUnknown5();
}

void SampleViewModel::SetUnknown5(std::uint32_t value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown5", [&] { return sample->SetUnknown5(value); });
}

std::uint32_t SampleViewModel::GetOffset2Address() const
{
    return sample->GetOffset2Address();
}

void SampleViewModel::SetOffset2Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset2, value);
}

std::uint32_t SampleViewModel::GetOffset3Address() const
{
    return sample->GetOffset3Address();
}

void SampleViewModel::SetOffset3Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset3, value);
}

std::uint32_t SampleViewModel::GetOffset4Address() const
{
    return sample->GetOffset4Address();
}

void SampleViewModel::SetOffset4Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset4, value);
}

std::uint32_t SampleViewModel::GetOffset5Address() const
{
    return sample->GetOffset5Address();
}

void SampleViewModel::SetOffset5Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset5, value);
}

std::uint32_t SampleViewModel::GetOffset6Address() const
{
    return sample->GetOffset6Address();
}

void SampleViewModel::SetOffset6Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset6, value);
}

std::uint32_t SampleViewModel::GetOffset7Address() const
{
    return sample->GetOffset7Address();
}

void SampleViewModel::SetOffset7Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset7, value);
}

std::uint32_t SampleViewModel::GetOffset8Address() const
{
    return sample->GetOffset8Address();
}

void SampleViewModel::SetOffset8Address(std::uint32_t value)
{
    SetDependentAddress(AddressField::Offset8, value);
}

std::uint32_t SampleViewModel::GetBufferAddress() const
{
    return sample->GetBufferAddress();
}

std::uint32_t SampleViewModel::GetBufferSize() const
{
    return sample->GetBufferSize();
}

std::uint32_t SampleViewModel::GetAddress(AddressField field) const
{
    return (*sample.*Access(field).get)();
}

void SampleViewModel::SetAddress(AddressField field, std::uint32_t value)
{
    switch (field)
    {
    case AddressField::Start:
        SetStartAddress(value);
        break;
    case AddressField::End:
        SetEndAddress(value);
        break;
    default:
        SetDependentAddress(field, value);
        break;
    }
}

void SampleViewModel::UpdateActualAddresses()
{
    actualStartAddress = GetStartAddress();
    actualEndAddress = GetEndAddress();
    RequeryZeroCrossCommands(AddressField::Start);
    RequeryZeroCrossCommands(AddressField::End);
}

SampleViewModel::ICommand& SampleViewModel::GetMoveAddressToPreviousZeroCrossPointCommand(AddressField field)
{
    return *GetCommands().previous[static_cast<std::size_t>(field)];
}

SampleViewModel::ICommand& SampleViewModel::GetMoveAddressToNextZeroCrossPointCommand(AddressField field)
{
    return *GetCommands().next[static_cast<std::size_t>(field)];
}

SampleViewModel::ICommand& SampleViewModel::GetStartSamplePlaybackCommand(std::size_t position)
{
    return *GetCommands().playback[position];
}

SampleViewModel::ICommand& SampleViewModel::GetStopSamplePlaybackCommand()
{
    return *GetCommands().stop;
}

void SampleViewModel::SetBoundaryAddress(AddressField field, std::uint32_t value)
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel,
                                     StepDescription::ForSetting(Access(field).propertyName, *this));
            std::array<std::uint32_t, AddressFieldCount> before{};
            for (std::size_t position = 0; position < AddressFieldCount; ++position)
            {
                before[position] = GetAddress(FieldAt(position));
            }
            // The record reports whether the buffer size changed, which a stale stored size can hide; the
            // stored address tells whether anything moved.
            const bool bufferSizeChanged = (*sample.*Access(field).set)(value);
            if (!bufferSizeChanged && GetAddress(field) == before[static_cast<std::size_t>(field)])
            {
                return;
            }
            mainWindowViewModel.SetIsModified(true);
            RaisePropertyChanged(Access(field).propertyName);
            for (std::size_t position = FirstDependentField; position < AddressFieldCount; ++position)
            {
                if (GetAddress(FieldAt(position)) != before[position])
                {
                    RaisePropertyChanged(AddressFields[position].propertyName);
                }
            }
            RaisePropertyChanged(L"BufferSize");
            RequeryAllZeroCrossCommands();
        });
}

void SampleViewModel::SetDependentAddress(AddressField field, std::uint32_t value)
{
    const AddressFieldAccess& access = Access(field);
    if (ApplyRecordSetter(mainWindowViewModel, *this, access.propertyName,
                          [&] { return (*sample.*access.set)(value); }))
    {
        RequeryZeroCrossCommands(field);
    }
}

void SampleViewModel::MoveAddressToPreviousZeroCrossPointCommandOnExecute(AddressField field)
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, DescribeZeroCrossMove(field, L"previous"));
            SetAddress(field, FindPreviousZeroCrossPoint(GetAddress(field)));
        });
}

bool SampleViewModel::MoveAddressToPreviousZeroCrossPointCommandOnCanExecute(AddressField field) const
{
    if (field == AddressField::Start)
    {
        return actualStartAddress < GetStartAddress();
    }
    return GetStartAddress() < GetAddress(field);
}

void SampleViewModel::MoveAddressToNextZeroCrossPointCommandOnExecute(AddressField field)
{
    ConvertErrors(
        [&]
        {
            const EditStepScope step(mainWindowViewModel, DescribeZeroCrossMove(field, L"next"));
            SetAddress(field, FindNextZeroCrossPoint(GetAddress(field)));
        });
}

stdext::tstring SampleViewModel::DescribeZeroCrossMove(AddressField field, std::wstring_view direction) const
{
    return L"Move " + StepDescription::FieldName(Access(field).propertyName) + L" of " +
           StepDescription::Of(*this) + L" to the " + stdext::tstring(direction) + L" zero crossing";
}

bool SampleViewModel::MoveAddressToNextZeroCrossPointCommandOnCanExecute(AddressField field) const
{
    if (field == AddressField::End)
    {
        return GetEndAddress() < actualEndAddress;
    }
    return GetAddress(field) < GetEndAddress();
}

void SampleViewModel::StartSamplePlaybackCommandOnExecute(AddressField field)
{
    ConvertErrors([&] { mainWindowViewModel.PlaySample(GetNumber(), GetAddress(field)); });
}

bool SampleViewModel::SamplePlaybackCommandOnCanExecute() const
{
    return mainWindowViewModel.IsSamplePlaybackEnabled();
}

void SampleViewModel::StopSamplePlaybackCommandOnExecute()
{
    ConvertErrors([&] { mainWindowViewModel.StopSample(); });
}

// The search starts one point before the address, but never outside the actual extent, so that an address
// of 0 or one outside the extent (a command run while not executable) cannot wrap or read beyond the data.
std::uint32_t SampleViewModel::FindPreviousZeroCrossPoint(std::uint32_t address) const
{
    std::uint32_t point =
        address > actualStartAddress ? std::min(address - 1, actualEndAddress) : actualStartAddress;
    while (actualStartAddress < point && !IsZeroCrossPoint(point))
    {
        --point;
    }
    return point;
}

// As FindPreviousZeroCrossPoint, one point after the address; every point tested has its predecessor inside
// the actual extent.
std::uint32_t SampleViewModel::FindNextZeroCrossPoint(std::uint32_t address) const
{
    const std::uint32_t from = std::max(address, actualStartAddress);
    std::uint32_t point = from < actualEndAddress ? from + 1 : actualEndAddress;
    while (point < actualEndAddress && !IsZeroCrossPoint(point))
    {
        ++point;
    }
    return point;
}

// The waveform crosses zero between the point before the address and the address itself.
bool SampleViewModel::IsZeroCrossPoint(std::uint32_t address) const
{
    const double product = mainWindowViewModel.GetSampleData(static_cast<int>(address - 1)) *
                           mainWindowViewModel.GetSampleData(static_cast<int>(address));
    return !(product > 0.0);
}

void SampleViewModel::RequeryZeroCrossCommands(AddressField field)
{
    if (commands)
    {
        commands->previous[static_cast<std::size_t>(field)]->RaiseCanExecuteChanged();
        commands->next[static_cast<std::size_t>(field)]->RaiseCanExecuteChanged();
    }
}

void SampleViewModel::RequeryAllZeroCrossCommands()
{
    if (!commands)
    {
        return;
    }
    for (const auto& command : commands->previous)
    {
        command->RaiseCanExecuteChanged();
    }
    for (const auto& command : commands->next)
    {
        command->RaiseCanExecuteChanged();
    }
}

void SampleViewModel::RequerySamplePlaybackCommands()
{
    for (const auto& command : commands->playback)
    {
        command->RaiseCanExecuteChanged();
    }
    commands->stop->RaiseCanExecuteChanged();
}

} // namespace Velmora::Core::ViewModels
