#pragma once

#include <cstdint>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// Presents the header record of "META.IMG". The maker and format identifiers read as their four characters;
// the counts are read-only and announced by the main window and multisample rows when the lists change
// (RaisePropertyChanged is open to them).
//
// Setters follow the record's rules: a value the record refuses leaves both unchanged and leaves as an error
// for the shell; a changed value marks the document modified and is announced under its property name.
//
// Thread: the user-interface thread only. Lifecycle: owned by the main window view model, which it refers
// back to; the header belongs to the main data model's image and outlives this object.
class MetaImageHeaderViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    MetaImageHeaderViewModel(DataModels::SampleImage::MetaImageHeader& metaImageHeader,
                             MainWindowViewModel& mainWindowViewModel);

    // The header view model holds nothing of its own to release.
    void Dispose() {}

    using Record = DataModels::SampleImage::MetaImageHeader;
    using Field = Record::Field;

    // The record's numbers by their field; the named accessors forward here.
    std::int64_t GetField(Field field) const { return metaImageHeader.Get(field); }
    void SetField(Field field, std::int64_t value);
    // An identifier field: four 8-bit characters, lowest byte first; a zero byte ends the text early. A new
    // one is padded with blanks or cut to four characters.
    stdext::tstring GetIdentifier(Field field) const;
    void SetIdentifier(Field field, const stdext::tstring& value);

    // The text of a stored identifier, as GetIdentifier gives it.
    static stdext::tstring ToIdentifierText(std::uint32_t identifier);

    stdext::tstring GetMakerId() const { return GetIdentifier(Field::MakerId); }
    // With the validation check on, only "KORG" is accepted.
    void SetMakerId(const stdext::tstring& value) { SetIdentifier(Field::MakerId, value); }
    stdext::tstring GetFormatId() const { return GetIdentifier(Field::FormatId); }
    // With the validation check on, only "0001" is accepted.
    void SetFormatId(const stdext::tstring& value) { SetIdentifier(Field::FormatId, value); }

    std::uint32_t GetUnknown1() const { return GetWord(Field::Unknown1); }
    void SetUnknown1(std::uint32_t value) { SetField(Field::Unknown1, value); }
    std::uint32_t GetUnknown2() const { return GetWord(Field::Unknown2); }
    void SetUnknown2(std::uint32_t value) { SetField(Field::Unknown2, value); }

    std::uint32_t GetMultisampleCount() const { return GetWord(Field::MultisampleCount); }
    std::uint32_t GetIndexCount() const { return GetWord(Field::IndexCount); }
    std::uint32_t GetSampleCount() const { return GetWord(Field::SampleCount); }

private:
    std::uint32_t GetWord(Field field) const { return static_cast<std::uint32_t>(GetField(field)); }
    template <class MakeValue> void SetRecordField(Field field, MakeValue&& makeValue);
    static std::uint32_t ToIdentifier(const stdext::tstring& text);

    DataModels::SampleImage::MetaImageHeader& metaImageHeader;
    MainWindowViewModel& mainWindowViewModel;
};

} // namespace Velmora::Core::ViewModels
