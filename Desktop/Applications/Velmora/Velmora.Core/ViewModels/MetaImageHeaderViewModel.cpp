/*
 * Passes edits of header fields to the record through ApplyRecordSetter and converts identifiers
 * between a 32-bit number and four characters. Numbers and identifiers take the same route:
 * SetField and SetIdentifier each hand SetRecordField a callable that yields the value. Reading
 * goes the other way, from GetWord through ToIdentifierText.
 */
#include "ViewModels/MetaImageHeaderViewModel.h"

#include <string>

#include "Orbilex/Core/TextHelpers.h"
#include "ViewModels/RecordSetter.h"

namespace Velmora::Core::ViewModels
{
namespace
{
constexpr int IdentifierLength = 4;
constexpr int BitsPerCharacter = 8;
} // namespace

using MetaImageHeader = DataModels::SampleImage::MetaImageHeader;

MetaImageHeaderViewModel::MetaImageHeaderViewModel(MetaImageHeader& metaImageHeader,
                                                   MainWindowViewModel& mainWindowViewModel)
    : metaImageHeader(metaImageHeader), mainWindowViewModel(mainWindowViewModel)
{
}

template <class MakeValue> void MetaImageHeaderViewModel::SetRecordField(Field field, MakeValue&& makeValue)
{
    // The value is made inside the callback, so the text conversion of an identifier runs under
    // ApplyRecordSetter as well, not ahead of it.
    ApplyRecordSetter(mainWindowViewModel, *this, MetaImageHeader::FieldOf(field).name,
                      [&] { return metaImageHeader.Set(field, makeValue()); });
}

void MetaImageHeaderViewModel::SetField(Field field, std::int64_t value)
{
    SetRecordField(field, [value] { return value; });
}

stdext::tstring MetaImageHeaderViewModel::GetIdentifier(Field field) const
{
    return ToIdentifierText(GetWord(field));
}

void MetaImageHeaderViewModel::SetIdentifier(Field field, const stdext::tstring& value)
{
    SetRecordField(field, [&] { return ToIdentifier(value); });
}

stdext::tstring MetaImageHeaderViewModel::ToIdentifierText(std::uint32_t identifier)
{
    std::string characters;
    for (int i = 0; i < IdentifierLength; ++i)
    {
        // The lowest byte comes first: 0x47524F4B gives 4B, 4F, 52, 47, which reads "KORG".
        characters.push_back(static_cast<char>((identifier >> (i * BitsPerCharacter)) & 0xFF));
    }
    // to_tstring stops at the first zero byte.
    return stdext::to_tstring(characters);
}

std::uint32_t MetaImageHeaderViewModel::ToIdentifier(const stdext::tstring& text)
{
    // Four blanks are added before the cut, so the loop below can read four characters whatever
    // the input: "AB" becomes "AB" and two blanks, "ABCDE" becomes "ABCD", and empty text becomes
    // four blanks.
    const std::string characters = (stdext::to_string(text) + "    ").substr(0, IdentifierLength);
    std::uint32_t identifier = 0;
    for (int i = 0; i < IdentifierLength; ++i)
    {
        // Without the step through unsigned char, a character of 0x80 or above would be
        // sign-extended where char is signed, and would set the higher bytes too.
        identifier |= static_cast<std::uint32_t>(static_cast<unsigned char>(characters[i]))
                      << (i * BitsPerCharacter);
    }
    return identifier;
}

} // namespace Velmora::Core::ViewModels
