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

stdext::tstring MetaImageHeaderViewModel::GetMakerId() const
{
    return ToIdentifierText(metaImageHeader.GetMakerId());
}

void MetaImageHeaderViewModel::SetMakerId(const stdext::tstring& value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"MakerId",
                      [&] { return metaImageHeader.SetMakerId(ToIdentifier(value)); });
}

stdext::tstring MetaImageHeaderViewModel::GetFormatId() const
{
    return ToIdentifierText(metaImageHeader.GetFormatId());
}

void MetaImageHeaderViewModel::SetFormatId(const stdext::tstring& value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"FormatId",
                      [&] { return metaImageHeader.SetFormatId(ToIdentifier(value)); });
}

std::uint32_t MetaImageHeaderViewModel::GetUnknown1() const
{
    return metaImageHeader.GetUnknown1();
}

void MetaImageHeaderViewModel::SetUnknown1(std::uint32_t value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown1",
                      [&] { return metaImageHeader.SetUnknown1(value); });
}

std::uint32_t MetaImageHeaderViewModel::GetUnknown2() const
{
    return metaImageHeader.GetUnknown2();
}

void MetaImageHeaderViewModel::SetUnknown2(std::uint32_t value)
{
    ApplyRecordSetter(mainWindowViewModel, *this, L"Unknown2",
                      [&] { return metaImageHeader.SetUnknown2(value); });
}

std::uint32_t MetaImageHeaderViewModel::GetMultisampleCount() const
{
    return metaImageHeader.GetMultisampleCount();
}

std::uint32_t MetaImageHeaderViewModel::GetIndexCount() const
{
    return metaImageHeader.GetIndexCount();
}

std::uint32_t MetaImageHeaderViewModel::GetSampleCount() const
{
    return metaImageHeader.GetSampleCount();
}

stdext::tstring MetaImageHeaderViewModel::ToIdentifierText(std::uint32_t identifier)
{
    std::string characters;
    for (int i = 0; i < IdentifierLength; ++i)
    {
        characters.push_back(static_cast<char>((identifier >> (i * BitsPerCharacter)) & 0xFF));
    }
    // to_tstring stops at the first zero byte.
    return stdext::to_tstring(characters);
}

std::uint32_t MetaImageHeaderViewModel::ToIdentifier(const stdext::tstring& text)
{
    const std::string characters = (stdext::to_string(text) + "    ").substr(0, IdentifierLength);
    std::uint32_t identifier = 0;
    for (int i = 0; i < IdentifierLength; ++i)
    {
        identifier |= static_cast<std::uint32_t>(static_cast<unsigned char>(characters[i]))
                      << (i * BitsPerCharacter);
    }
    return identifier;
}

} // namespace Velmora::Core::ViewModels
