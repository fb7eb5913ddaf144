/*
 * Carries edits from a view into one shared sample record and tells the view, the commands and the
 * playing sound what changed. Numeric edits enter at SetField, which sends the eleven address
 * fields through SetAddress and the rest straight to the record; the start and end take a longer
 * path than the loop and offsets because the record moves other addresses along with them. The
 * extent taken at construction bounds both the edits of start and end and the zero-cross search.
 * Commands are built together on first request and end in the same setters, so that a command and
 * a typed value follow the same rules.
 */
#include "ViewModels/SampleViewModel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/RecordSetter.h"
#include "ViewModels/StepDescription.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Sample = DataModels::SampleImage::Sample;
using AddressField = SampleViewModel::AddressField;

using Field = Sample::Field;

// The record field of each address field.
constexpr std::array<Field, SampleViewModel::AddressFieldCount> AddressFields{
    Field::StartAddress,   Field::EndAddress,     Field::LoopAddress,    Field::Offset1Address,
    Field::Offset2Address, Field::Offset3Address, Field::Offset4Address, Field::Offset5Address,
    Field::Offset6Address, Field::Offset7Address, Field::Offset8Address,
};

// The fields the render thread plays from.
constexpr std::array<Field, 4> PlaybackFields{Field::Pitch, Field::LoopTune, Field::Reverse, Field::OneShot};

// The fields that the record moves along when the start or end moves: loop, then offsets 1 to 8.
constexpr std::size_t FirstDependentField = static_cast<std::size_t>(AddressField::Loop);

// The place in this array is the position GetStartSamplePlaybackCommand takes, so the order
// matters: position 3 must stay Offset3. End and Loop are left out, as no playback starts from
// them.
constexpr std::array<AddressField, 9> PlaybackStartFields{
    AddressField::Start,   AddressField::Offset1, AddressField::Offset2,
    AddressField::Offset3, AddressField::Offset4, AddressField::Offset5,
    AddressField::Offset6, AddressField::Offset7, AddressField::Offset8,
};

// This name serves two ends: it is the property name announced to listeners and the source of the
// field's name in step descriptions.
std::wstring_view NameOf(Field field)
{
    return Sample::FieldOf(field).name;
}

std::wstring_view NameOf(AddressField field)
{
    return NameOf(SampleViewModel::RecordFieldOf(field));
}

// Unchecked: position must be below AddressFieldCount. It relies on AddressField counting up from
// 0 without gaps.
AddressField FieldAt(std::size_t position)
{
    return static_cast<AddressField>(position);
}

} // namespace

// Held behind a pointer so that a row whose commands were never requested carries none of them.
// The handlers capture the row itself, which owns this object, so they cannot outlive it here.
struct SampleViewModel::Commands
{
    using RelayCommand = Tarvenel::Windows::Input::RelayCommand<>;
    using CommandList = std::array<std::unique_ptr<RelayCommand>, AddressFieldCount>;

    // Indexed by the value of AddressField, as is next: Loop, the third enumerator, is at 2.
    CommandList previous;
    CommandList next;
    // Indexed by the place in PlaybackStartFields, not by AddressField: Offset1 is at 1 here but
    // at 3 in previous and next.
    std::array<std::unique_ptr<RelayCommand>, PlaybackStartFields.size()> playback;
    std::unique_ptr<RelayCommand> stop;
    // Empty once the row is disposed, and for commands made after that.
    Tarvenel::ComponentModel::EventToken mainWindowChangedToken;
};

// The parameter has been moved from by the time the addresses are read, hence this->sample. That
// also needs sample to stay declared before the two actual addresses, since members are
// initialized in the order of their declaration.
SampleViewModel::SampleViewModel(std::shared_ptr<Sample> sample, MainWindowViewModel& mainWindowViewModel)
    : sample(std::move(sample)), mainWindowViewModel(mainWindowViewModel),
      actualStartAddress(this->sample->GetStartAddress()), actualEndAddress(this->sample->GetEndAddress())
{
}

SampleViewModel::~SampleViewModel()
{
    // A row destroyed without an earlier Dispose would otherwise leave a handler behind that
    // points to it. The main window view model must therefore still exist while a row holds a
    // subscription.
    Dispose();
}

void SampleViewModel::Dispose()
{
    // Set even when no commands exist, so that GetCommands, if first called later, makes them
    // without subscribing.
    isDisposed = true;
    if (commands && commands->mainWindowChangedToken)
    {
        // The exchange empties the stored token before Unsubscribe runs, which is what makes a
        // second call skip this branch.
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
    // Built aside and stored only once complete: if a step throws, commands stays empty and the
    // next request starts afresh, so that no half-filled set is seen.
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
        // The subscription comes last, after the commands it re-queries exist, and one
        // subscription serves all ten playback and stop commands.
        made->mainWindowChangedToken = mainWindowViewModel.PropertyChanged().Subscribe(
            [this](Tarvenel::ComponentModel::BindableBase&,
                   const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
            {
                // Matched by text, so the main window view model must announce the property under
                // exactly this name.
                if (e.GetPropertyName() == L"IsSamplePlaybackEnabled")
                {
                    RequerySamplePlaybackCommands();
                }
            });
    }
    commands = std::move(made);
    return *commands;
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
            // The description is worked out before the record changes, while the row still has its
            // old name.
            const EditStepScope step(mainWindowViewModel, StepDescription::ForSetting(L"Name", *this));
            if (!sample->SetName(value))
            {
                return;
            }
            auto& sampleNames = mainWindowViewModel.GetSampleNames();
            // Entry 0 is "No Sample"; a row outside Samples has no entry of its own.
            const int entry = GetNumber() + 1;
            // A row outside the list has number -1 and so entry 0, which the first test protects
            // from being renamed. Row 4 renames entry 5, provided the names list reaches that far.
            if (entry > 0 && entry < sampleNames.GetCount())
            {
                // Takes the name back from the record rather than value, so that the entry shows
                // what was stored, trimmed.
                sampleNames.SetItem(entry, GetName());
            }
            mainWindowViewModel.SetIsModified(true);
            RaisePropertyChanged(L"Name");
        });
}

// The order of the condition matters: the setter runs for any field, and playback is refreshed
// only if it reports a change and the field is one of the four that playback uses. A changed
// filter coefficient, for example, leaves playback alone.
template <class Set> void SampleViewModel::SetRecordField(Field field, Set&& set)
{
    if (ApplyRecordSetter(mainWindowViewModel, *this, NameOf(field), std::forward<Set>(set)) &&
        std::find(PlaybackFields.begin(), PlaybackFields.end(), field) != PlaybackFields.end())
    {
        mainWindowViewModel.GetMainDataModel().RefreshSamplePlayback();
    }
}

// The index in AddressFields is the AddressField value: Offset1Address is found at 3, which is
// Offset1. The array and the enumeration must therefore keep the same order.
std::optional<AddressField> SampleViewModel::FindAddressField(Field field)
{
    const auto address = std::find(AddressFields.begin(), AddressFields.end(), field);
    if (address == AddressFields.end())
    {
        return std::nullopt;
    }
    return FieldAt(static_cast<std::size_t>(address - AddressFields.begin()));
}

SampleViewModel::Field SampleViewModel::RecordFieldOf(AddressField field)
{
    return AddressFields[static_cast<std::size_t>(field)];
}

// Address fields are diverted first, since writing them straight to the record would skip the
// extent limits, the notices for addresses that move along and the re-query of the zero-cross
// commands.
void SampleViewModel::SetField(Field field, std::int64_t value)
{
    if (const std::optional<AddressField> address = FindAddressField(field))
    {
        SetAddress(*address, static_cast<std::uint32_t>(value));
        return;
    }
    SetRecordField(field, [&] { return sample->Set(field, value); });
}

double SampleViewModel::GetCoefficient(Field field) const
{
    return ToFilterCoefficient(static_cast<int>(GetField(field)));
}

void SampleViewModel::SetCoefficient(Field field, double value)
{
    // The conversion runs inside the setter passed on, so that an error from it surfaces at the
    // same place as a refusal by the record.
    SetRecordField(field, [&] { return sample->Set(field, ToStoredFilterCoefficient(value)); });
}

std::uint32_t SampleViewModel::GetAddress(AddressField field) const
{
    return GetWord(RecordFieldOf(field));
}

void SampleViewModel::SetAddress(AddressField field, std::uint32_t value)
{
    // Start and end can shift the other addresses and are limited here. The loop and offsets go to
    // the record as given, which applies its own bounds to them.
    if (field == AddressField::Start || field == AddressField::End)
    {
        SetBoundaryAddress(field, KeepInsideExtent(field, value));
    }
    else
    {
        SetDependentAddress(field, value);
    }
}

// Limits one side only. With an extent of 1000 to 5000, a start of 800 becomes 1000 and an end of
// 5200 becomes 5000, but a start of 6000 passes unchanged, because its relation to the end is left
// to the record.
std::uint32_t SampleViewModel::KeepInsideExtent(AddressField field, std::uint32_t value) const
{
    switch (field)
    {
    case AddressField::Start:
        return std::max(value, actualStartAddress);
    case AddressField::End:
        return std::min(value, actualEndAddress);
    default:
        return value;
    }
}

SampleViewModel::StoredAddress SampleViewModel::PreviewAddress(AddressField field, std::uint32_t value) const
{
    // The same limit and record setter as a real edit, run on a copy, so that the preview cannot
    // drift from what SetAddress stores.
    Sample preview = *sample;
    preview.Set(RecordFieldOf(field), KeepInsideExtent(field, value));
    StoredAddress stored{static_cast<std::uint32_t>(preview.Get(RecordFieldOf(field))), {}};
    if (stored.value != value)
    {
        stored.reason = DescribeBound(field, value);
    }
    // The addresses that move along, those that land on the same value named together: "Loop, Offset1 to 14".
    std::vector<std::pair<std::int64_t, stdext::tstring>> landings;
    for (std::size_t position = 0; position < AddressFieldCount; ++position)
    {
        const Field other = RecordFieldOf(FieldAt(position));
        const std::int64_t to = preview.Get(other);
        // Passes over the edited field, already reported in value, and those the edit left where
        // they were.
        if (FieldAt(position) == field || to == sample->Get(other))
        {
            continue;
        }
        const stdext::tstring name = StepDescription::FieldName(NameOf(other));
        // A linear search keeps the values in the order they first appear. If Loop and Offset1
        // come to 4000 and Offset2 to 4100, the text reads "moves Loop, Offset1 to 4000 and
        // Offset2 to 4100 with it".
        const auto landing = std::find_if(landings.begin(), landings.end(),
                                          [to](const auto& candidate) { return candidate.first == to; });
        if (landing == landings.end())
        {
            landings.emplace_back(to, name);
        }
        else
        {
            landing->second += L", " + name;
        }
    }
    stdext::tstring moved;
    for (const auto& [to, names] : landings)
    {
        moved += stdext::tstring(moved.empty() ? L"" : L" and ") + names + L" to " + std::to_wstring(to);
    }
    if (!moved.empty())
    {
        // Appended to the reason for the bound, if there is one, after a semicolon; otherwise the
        // reason consists of the moves alone.
        stored.reason +=
            stdext::tstring(stored.reason.empty() ? L"" : L"; ") + L"moves " + moved + L" with it";
    }
    return stored;
}

// Expects a value that was not stored as asked, and reads the bounds from the unchanged record.
// With Start, End at 5000 and an extent from 1000, asking for 6000 names End 5000, while asking
// for 800 names the data's beginning at 1000.
stdext::tstring SampleViewModel::DescribeBound(AddressField field, std::uint32_t value) const
{
    const auto naming = [](std::wstring_view name, std::uint32_t address)
    { return stdext::tstring(name) + L" " + std::to_wstring(address); };
    switch (field)
    {
    case AddressField::Start:
        return value > GetEndAddress()
                   ? L"the start cannot pass " + naming(L"End", GetEndAddress())
                   : L"the sample's data begins at " + std::to_wstring(actualStartAddress);
    case AddressField::End:
        return value < GetStartAddress()
                   ? L"the end cannot come before " + naming(L"Start", GetStartAddress())
                   : L"the sample's data ends at " + std::to_wstring(actualEndAddress);
    default:
        return L"it stays from " + naming(L"Start", GetStartAddress()) + L" to " +
               naming(L"End", GetEndAddress());
    }
}

// Of the zero-cross commands, only those of Start and End compare with the actual extent, so only
// they are re-queried. Afterwards Start cannot move back nor End forward, as both lie on the edge
// of the new extent.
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
    // Not range-checked: position must be from 0 to 8.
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
            const EditStepScope step(mainWindowViewModel, StepDescription::ForSetting(NameOf(field), *this));
            // The record moves the loop and offsets by itself without saying which, so the old
            // values are kept here to find out by comparison.
            std::array<std::uint32_t, AddressFieldCount> before{};
            for (std::size_t position = 0; position < AddressFieldCount; ++position)
            {
                before[position] = GetAddress(FieldAt(position));
            }
            // The record reports whether the buffer size changed, which a stale stored size can hide; the
            // stored address tells whether anything moved.
            const bool bufferSizeChanged = sample->Set(RecordFieldOf(field), value);
            if (!bufferSizeChanged && GetAddress(field) == before[static_cast<std::size_t>(field)])
            {
                return;
            }
            mainWindowViewModel.SetIsModified(true);
            RaisePropertyChanged(NameOf(field));
            // Begins at position 2, past Start and End, and announces just the addresses that
            // really moved.
            for (std::size_t position = FirstDependentField; position < AddressFieldCount; ++position)
            {
                if (GetAddress(FieldAt(position)) != before[position])
                {
                    RaisePropertyChanged(NameOf(FieldAt(position)));
                }
            }
            RaisePropertyChanged(L"BufferSize");
            // Start and End bound the other addresses' commands too, so a change of either can
            // alter any answer.
            RequeryAllZeroCrossCommands();
            // A sound that plays restarts at the loop and ends at the end as they are now.
            mainWindowViewModel.GetMainDataModel().RefreshSamplePlayback();
        });
}

// No other address's commands depend on the loop or an offset, so re-querying the field's own two
// is enough.
void SampleViewModel::SetDependentAddress(AddressField field, std::uint32_t value)
{
    if (ApplyRecordSetter(mainWindowViewModel, *this, NameOf(field),
                          [&] { return sample->Set(RecordFieldOf(field), value); }))
    {
        RequeryZeroCrossCommands(field);
        mainWindowViewModel.GetMainDataModel().RefreshSamplePlayback();
    }
}

void SampleViewModel::MoveAddressToPreviousZeroCrossPointCommandOnExecute(AddressField field)
{
    ConvertErrors(
        [&]
        {
            // For Start and End, SetBoundaryAddress opens another step inside this one; this outer
            // step carries the wording of the command.
            const EditStepScope step(mainWindowViewModel, DescribeZeroCrossMove(field, L"previous"));
            // The search covers the actual extent, which can be wider than the current start to
            // end. A loop's result can thus lie before the start, and it is the record that
            // decides what is stored.
            SetAddress(field, FindPreviousZeroCrossPoint(GetAddress(field)));
        });
}

// Start may go back as far as the data does; other addresses only as far as the current start.
// With data from 1000 and Start at 1200, Start can move back, but a Loop at 1200 cannot.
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
    return L"Move " + StepDescription::FieldName(NameOf(field)) + L" of " + StepDescription::Of(*this) +
           L" to the " + stdext::tstring(direction) + L" zero crossing";
}

// The mirror of the previous direction: End is held by the end of the data, other addresses by the
// current end.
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
    // The address is read when the command runs, so that it follows edits made since the command
    // was created.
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
    // The first point of the extent ends the search untested, since the point before it lies
    // outside. With an extent of 100 to 200, address 150 starts at 149, address 500 at 200, and
    // address 0 gives 100 at once.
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
    // With an extent of 100 to 200, address 40 is raised to 100 and the search starts at 101,
    // whose predecessor 100 is inside. Address 200 or above gives 200.
    const std::uint32_t from = std::max(address, actualStartAddress);
    std::uint32_t point = from < actualEndAddress ? from + 1 : actualEndAddress;
    // When no crossing is found, the last point of the extent is the answer, whether or not the
    // waveform crosses there.
    while (point < actualEndAddress && !IsZeroCrossPoint(point))
    {
        ++point;
    }
    return point;
}

// The waveform crosses zero between the point before the address and the address itself.
bool SampleViewModel::IsZeroCrossPoint(std::uint32_t address) const
{
    // The address must have a point before it; both searches ensure this by testing only points
    // above the actual start.
    const double product = mainWindowViewModel.GetSampleData(static_cast<int>(address - 1)) *
                           mainWindowViewModel.GetSampleData(static_cast<int>(address));
    // Values of -3 and 4 give -12, a crossing; 3 and 4 give 12, none. A zero on either side counts
    // as well, so in a silent stretch a command moves the address by a single point.
    return !(product > 0.0);
}

// Does nothing until commands exist; those made later work out their answers from the current
// addresses.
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

// Needs no test for missing commands: its one caller is the handler subscribed while they are
// made, and they are kept from then on, even after Dispose.
void SampleViewModel::RequerySamplePlaybackCommands()
{
    for (const auto& command : commands->playback)
    {
        command->RaiseCanExecuteChanged();
    }
    commands->stop->RaiseCanExecuteChanged();
}

} // namespace Velmora::Core::ViewModels
