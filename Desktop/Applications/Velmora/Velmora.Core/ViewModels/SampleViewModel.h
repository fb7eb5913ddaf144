#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/Windows/Input/ICommand.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// Presents one sample record: its name, pitch, loop and playback flags, emphasis-filter coefficients and the
// addresses that place it in the sample data. Commands move each address to the nearest zero crossing of the
// waveform and audition the sample from its start or an offset.
//
// Setters follow the record's rules (a refused value leaves as an error for the shell; a change marks the
// document modified and is announced). ActualStartAddress and ActualEndAddress hold the sample's extent when
// the row was made or the data last compacted: the start and end may move inside it, never beyond it, and the
// zero-cross search never reads outside it.
//
// Thread: the user-interface thread only. Lifecycle: made by the main window view model, which it refers back
// to, and disposed when it leaves MainWindowViewModel's Samples.
class SampleViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    using Sample = DataModels::SampleImage::Sample;
    using Record = Sample;
    using Field = Sample::Field;
    using ICommand = Tarvenel::Windows::Input::ICommand;

    // The addresses that can move to a zero-cross point, in the order their commands are made.
    enum class AddressField
    {
        Start,
        End,
        Loop,
        Offset1,
        Offset2,
        Offset3,
        Offset4,
        Offset5,
        Offset6,
        Offset7,
        Offset8,
    };
    static constexpr std::size_t AddressFieldCount = 11;
    // The address field of a record field; none for a field that is not one of them.
    static std::optional<AddressField> FindAddressField(Field field);
    // The record field of an address field.
    static Field RecordFieldOf(AddressField field);

    SampleViewModel(std::shared_ptr<Sample> sample, MainWindowViewModel& mainWindowViewModel);
    ~SampleViewModel() override;

    // Stops listening to the main window view model. Calling it again does nothing.
    void Dispose();

    // The position of this row in MainWindowViewModel's Samples, -1 while it is in none.
    int GetNumber() const { return number; }
    // For the change handler of that list, which keeps the number (RowNumbering.h).
    void SetNumber(int value) { number = value; }
    // Without the blanks that pad the record's name; a new name also renames the row's SampleNames entry.
    stdext::tstring GetName() const;
    void SetName(const stdext::tstring& value);

    // The record's numbers by their field, as the record stores them; the named accessors forward here, and a
    // change is announced under the field's name.
    std::int64_t GetField(Field field) const { return sample->Get(field); }
    void SetField(Field field, std::int64_t value);
    // A coefficient field's real value (FilterCoefficientScale.h).
    double GetCoefficient(Field field) const;
    void SetCoefficient(Field field, double value);

    int GetPitch() const { return static_cast<int>(GetField(Field::Pitch)); }
    void SetPitch(int value) { SetField(Field::Pitch, value); }
    int GetLoopTune() const { return static_cast<int>(GetField(Field::LoopTune)); }
    void SetLoopTune(int value) { SetField(Field::LoopTune, value); }
    int GetUnknown1() const { return static_cast<int>(GetField(Field::Unknown1)); }
    void SetUnknown1(int value) { SetField(Field::Unknown1, value); }
    bool GetReverse() const { return GetField(Field::Reverse) != 0; }
    void SetReverse(bool value) { SetField(Field::Reverse, value ? 1 : 0); }
    int GetUnknown2() const { return static_cast<int>(GetField(Field::Unknown2)); }
    void SetUnknown2(int value) { SetField(Field::Unknown2, value); }
    bool GetOneShot() const { return GetField(Field::OneShot) != 0; }
    void SetOneShot(bool value) { SetField(Field::OneShot, value ? 1 : 0); }
    bool GetBoost12dB() const { return GetField(Field::Boost12dB) != 0; }
    void SetBoost12dB(bool value) { SetField(Field::Boost12dB, value ? 1 : 0); }
    int GetUnknown3() const { return static_cast<int>(GetField(Field::Unknown3)); }
    void SetUnknown3(int value) { SetField(Field::Unknown3, value); }

    double GetFilterCoefficient1() const { return GetCoefficient(Field::FilterCoefficient1); }
    void SetFilterCoefficient1(double value) { SetCoefficient(Field::FilterCoefficient1, value); }
    double GetFilterCoefficient2() const { return GetCoefficient(Field::FilterCoefficient2); }
    void SetFilterCoefficient2(double value) { SetCoefficient(Field::FilterCoefficient2, value); }

    // The start never goes below ActualStartAddress and the end never above ActualEndAddress; the record
    // moves the loop and offsets along and resizes the buffer.
    std::uint32_t GetStartAddress() const { return GetWord(Field::StartAddress); }
    void SetStartAddress(std::uint32_t value) { SetField(Field::StartAddress, value); }
    std::uint32_t GetEndAddress() const { return GetWord(Field::EndAddress); }
    void SetEndAddress(std::uint32_t value) { SetField(Field::EndAddress, value); }
    std::uint32_t GetLoopAddress() const { return GetWord(Field::LoopAddress); }
    void SetLoopAddress(std::uint32_t value) { SetField(Field::LoopAddress, value); }
    std::uint32_t GetOffset1Address() const { return GetWord(Field::Offset1Address); }
    void SetOffset1Address(std::uint32_t value) { SetField(Field::Offset1Address, value); }
    std::uint32_t GetUnknown4() const { return GetWord(Field::Unknown4); }
    void SetUnknown4(std::uint32_t value) { SetField(Field::Unknown4, value); }
    std::uint32_t GetUnknown5() const { return GetWord(Field::Unknown5); }
    void SetUnknown5(std::uint32_t value) { SetField(Field::Unknown5, value); }
    std::uint32_t GetOffset2Address() const { return GetWord(Field::Offset2Address); }
    void SetOffset2Address(std::uint32_t value) { SetField(Field::Offset2Address, value); }
    std::uint32_t GetOffset3Address() const { return GetWord(Field::Offset3Address); }
    void SetOffset3Address(std::uint32_t value) { SetField(Field::Offset3Address, value); }
    std::uint32_t GetOffset4Address() const { return GetWord(Field::Offset4Address); }
    void SetOffset4Address(std::uint32_t value) { SetField(Field::Offset4Address, value); }
    std::uint32_t GetOffset5Address() const { return GetWord(Field::Offset5Address); }
    void SetOffset5Address(std::uint32_t value) { SetField(Field::Offset5Address, value); }
    std::uint32_t GetOffset6Address() const { return GetWord(Field::Offset6Address); }
    void SetOffset6Address(std::uint32_t value) { SetField(Field::Offset6Address, value); }
    std::uint32_t GetOffset7Address() const { return GetWord(Field::Offset7Address); }
    void SetOffset7Address(std::uint32_t value) { SetField(Field::Offset7Address, value); }
    std::uint32_t GetOffset8Address() const { return GetWord(Field::Offset8Address); }
    void SetOffset8Address(std::uint32_t value) { SetField(Field::Offset8Address, value); }
    std::uint32_t GetBufferAddress() const { return GetWord(Field::BufferAddress); }
    std::uint32_t GetBufferSize() const { return GetWord(Field::BufferSize); }

    // The address field by its place in AddressField, through the same getters and setters as above.
    std::uint32_t GetAddress(AddressField field) const;
    void SetAddress(AddressField field, std::uint32_t value);

    // What SetAddress would do with a value, worked out on a copy of the record before anything is stored,
    // so that a shell can say so first: the address stored and, when that is not the value or other
    // addresses move along, why ("it cannot pass End 132299; Loop moves to 132299 with it"). A value the
    // record refuses throws as SetAddress would.
    struct StoredAddress
    {
        std::uint32_t value;
        stdext::tstring reason;
    };
    StoredAddress PreviewAddress(AddressField field, std::uint32_t value) const;

    // Never announced.
    std::uint32_t GetActualStartAddress() const { return actualStartAddress; }
    std::uint32_t GetActualEndAddress() const { return actualEndAddress; }
    // Takes the current start and end as the sample's extent; the main window calls it after compaction.
    void UpdateActualAddresses();

    // Each row's commands are made when the first of them is asked for: most rows are never shown with their
    // commands, and a command that no one has been given has no one to tell of a can-execute change.
    ICommand& GetMoveStartAddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Start);
    }
    ICommand& GetMoveEndAddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::End);
    }
    ICommand& GetMoveLoopAddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Loop);
    }
    ICommand& GetMoveOffset1AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset1);
    }
    ICommand& GetMoveOffset2AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset2);
    }
    ICommand& GetMoveOffset3AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset3);
    }
    ICommand& GetMoveOffset4AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset4);
    }
    ICommand& GetMoveOffset5AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset5);
    }
    ICommand& GetMoveOffset6AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset6);
    }
    ICommand& GetMoveOffset7AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset7);
    }
    ICommand& GetMoveOffset8AddressToPreviousZeroCrossPointCommand()
    {
        return GetMoveAddressToPreviousZeroCrossPointCommand(AddressField::Offset8);
    }
    ICommand& GetMoveStartAddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Start);
    }
    ICommand& GetMoveEndAddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::End);
    }
    ICommand& GetMoveLoopAddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Loop);
    }
    ICommand& GetMoveOffset1AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset1);
    }
    ICommand& GetMoveOffset2AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset2);
    }
    ICommand& GetMoveOffset3AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset3);
    }
    ICommand& GetMoveOffset4AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset4);
    }
    ICommand& GetMoveOffset5AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset5);
    }
    ICommand& GetMoveOffset6AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset6);
    }
    ICommand& GetMoveOffset7AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset7);
    }
    ICommand& GetMoveOffset8AddressToNextZeroCrossPointCommand()
    {
        return GetMoveAddressToNextZeroCrossPointCommand(AddressField::Offset8);
    }
    // The two zero-cross commands of an address field, for views that lay them out in a table.
    ICommand& GetMoveAddressToPreviousZeroCrossPointCommand(AddressField field);
    ICommand& GetMoveAddressToNextZeroCrossPointCommand(AddressField field);

    ICommand& GetStartSamplePlaybackFromStartAddressCommand() { return GetStartSamplePlaybackCommand(0); }
    ICommand& GetStartSamplePlaybackFromOffset1AddressCommand() { return GetStartSamplePlaybackCommand(1); }
    ICommand& GetStartSamplePlaybackFromOffset2AddressCommand() { return GetStartSamplePlaybackCommand(2); }
    ICommand& GetStartSamplePlaybackFromOffset3AddressCommand() { return GetStartSamplePlaybackCommand(3); }
    ICommand& GetStartSamplePlaybackFromOffset4AddressCommand() { return GetStartSamplePlaybackCommand(4); }
    ICommand& GetStartSamplePlaybackFromOffset5AddressCommand() { return GetStartSamplePlaybackCommand(5); }
    ICommand& GetStartSamplePlaybackFromOffset6AddressCommand() { return GetStartSamplePlaybackCommand(6); }
    ICommand& GetStartSamplePlaybackFromOffset7AddressCommand() { return GetStartSamplePlaybackCommand(7); }
    ICommand& GetStartSamplePlaybackFromOffset8AddressCommand() { return GetStartSamplePlaybackCommand(8); }
    ICommand& GetStopSamplePlaybackCommand();

private:
    // The zero-cross, playback and stop commands, and the subscription that re-queries the playback ones.
    struct Commands;

    // Makes the commands on the first call.
    Commands& GetCommands();
    // Position 0 starts from the start address, position k from offset k.
    ICommand& GetStartSamplePlaybackCommand(std::size_t position);

    std::uint32_t GetWord(Field field) const { return static_cast<std::uint32_t>(GetField(field)); }
    // Runs the record's setter; for the fields the render thread plays from, playback takes a changed value
    // at once.
    template <class Set> void SetRecordField(Field field, Set&& set);
    // The value SetAddress hands the record: the start and end kept inside the actual extent.
    std::uint32_t KeepInsideExtent(AddressField field, std::uint32_t value) const;
    // Why the record stores another value than the one asked.
    stdext::tstring DescribeBound(AddressField field, std::uint32_t value) const;
    void SetBoundaryAddress(AddressField field, std::uint32_t value);
    void SetDependentAddress(AddressField field, std::uint32_t value);

    void MoveAddressToPreviousZeroCrossPointCommandOnExecute(AddressField field);
    bool MoveAddressToPreviousZeroCrossPointCommandOnCanExecute(AddressField field) const;
    void MoveAddressToNextZeroCrossPointCommandOnExecute(AddressField field);
    // "Move Start of Piano_C4 to the next zero crossing".
    stdext::tstring DescribeZeroCrossMove(AddressField field, std::wstring_view direction) const;
    bool MoveAddressToNextZeroCrossPointCommandOnCanExecute(AddressField field) const;
    void StartSamplePlaybackCommandOnExecute(AddressField field);
    bool SamplePlaybackCommandOnCanExecute() const;
    void StopSamplePlaybackCommandOnExecute();

    // The zero-cross search, inside the actual extent.
    std::uint32_t FindPreviousZeroCrossPoint(std::uint32_t address) const;
    std::uint32_t FindNextZeroCrossPoint(std::uint32_t address) const;
    bool IsZeroCrossPoint(std::uint32_t address) const;

    void RequeryZeroCrossCommands(AddressField field);
    void RequeryAllZeroCrossCommands();
    void RequerySamplePlaybackCommands();

    // Kept until destruction, so that a row still bound by the view after its removal reads its last values.
    std::shared_ptr<Sample> sample;
    MainWindowViewModel& mainWindowViewModel;
    std::uint32_t actualStartAddress;
    std::uint32_t actualEndAddress;
    // Empty until a command is asked for.
    std::unique_ptr<Commands> commands;
    bool isDisposed = false;
    int number = -1;
};

} // namespace Velmora::Core::ViewModels
