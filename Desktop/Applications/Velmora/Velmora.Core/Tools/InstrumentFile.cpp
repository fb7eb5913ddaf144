/*
 * Opens a sampler instrument file by its extension and offers one list of entries over two
 * readers. Construction fills either soundFont or described and leaves the other empty, which is
 * how Describe later tells the formats apart. For a SoundFont the entries keep the order of its
 * presets, so an index from Find is also the preset's index for the reader.
 */
#include "Tools/InstrumentFile.h"

#include <algorithm>
#include <cwctype>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tools/SfzReader.h"

namespace Velmora::Core::Tools
{
namespace
{

stdext::tstring Lowered(stdext::tstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

stdext::tstring DescribeEntry(const InstrumentFile::Entry& entry)
{
    return entry.bankAndProgram ? std::to_wstring(entry.bankAndProgram->first) + L":" +
                                      std::to_wstring(entry.bankAndProgram->second) + L" " + entry.name
                                : entry.name;
}

// Takes exactly digits, a colon and digits: "0:5" gives (0, 5), while "Pad: warm" gives nothing
// and Find treats it as a name.
std::optional<std::pair<int, int>> ParseBankAndProgram(const stdext::tstring& text)
{
    const auto colon = text.find(L':');
    const auto isNumber = [](const stdext::tstring& part)
    {
        // Five digits reach 99999 at most, which std::stoi takes without overflow.
        return !part.empty() && part.size() <= 5 &&
               std::all_of(part.begin(), part.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    };
    if (colon == stdext::tstring::npos || !isNumber(text.substr(0, colon)) ||
        !isNumber(text.substr(colon + 1)))
    {
        return std::nullopt;
    }
    return std::pair(std::stoi(text.substr(0, colon)), std::stoi(text.substr(colon + 1)));
}

} // namespace

InstrumentFile::InstrumentFile(const stdext::tstring& path)
{
    const stdext::tstring name = stdext::extract_file_name(path);
    const auto dot = name.rfind(L'.');
    // A name without a dot gets an empty extension and ends in the refusal below; the case is
    // folded, so ".SF2" is accepted too.
    const stdext::tstring extension = dot == stdext::tstring::npos ? L"" : Lowered(name.substr(dot));
    if (extension == L".sf2")
    {
        try
        {
            soundFont.emplace(path);
        }
        catch (const Tarvenel::ComponentModel::PresentationComException& e)
        {
            // The reader names the chunk; the file is named here, as every other file error names it.
            throw Tarvenel::ComponentModel::PresentationComException(name + L": " + e.GetMessage(),
                                                                     e.GetResultCode());
        }
        catch (const Orbilex::Core::ComException& e)
        {
            stdext::tstring description = e.GetDescription();
            // The description may end in line breaks, which do not belong in a one-line message.
            while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
            {
                description.pop_back();
            }
            throw Tarvenel::ComponentModel::PresentationComException(name + L": " + description,
                                                                     e.GetResultCode());
        }
        for (const auto& preset : soundFont->GetPresets())
        {
            entries.push_back({std::pair(preset.bank, preset.program), preset.name});
        }
    }
    else if (extension == L".sfz")
    {
        described = SfzReader::Read(path);
        entries.push_back({std::nullopt, described->name});
    }
    else
    {
        throw Tarvenel::ComponentModel::PresentationComException(
            name + L": neither a SoundFont 2 file (.sf2) nor an SFZ file (.sfz)",
            Orbilex::Core::E_INVALIDARG);
    }
}

InstrumentDescription InstrumentFile::Describe(std::size_t entry) const
{
    // An SFZ file has a single instrument, so the index plays no part there.
    return soundFont ? soundFont->Describe(entry) : *described;
}

std::size_t InstrumentFile::Find(const stdext::tstring& choice) const
{
    const auto bankAndProgram = ParseBankAndProgram(choice);
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // A choice that reads as two numbers is compared by numbers alone, so a preset named "1:2"
        // is not found by its name. An SFZ entry has no numbers and matches by name only.
        const bool isMatch = bankAndProgram ? entries[i].bankAndProgram == bankAndProgram
                                            : Lowered(entries[i].name) == Lowered(choice);
        if (isMatch)
        {
            matches.push_back(i);
        }
    }
    if (matches.size() == 1)
    {
        return matches.front();
    }
    stdext::tstring message = L"no preset \"" + choice + L"\" (--list lists them)";
    if (!matches.empty())
    {
        message = L"\"" + choice + L"\" names several presets:";
        for (const std::size_t i : matches)
        {
            // The result reads like: "piano" names several presets: 0:1 Piano, 8:1 Piano; choose
            // one by BANK:PROGRAM.
            message += L" " + DescribeEntry(entries[i]) + (i == matches.back() ? L"" : L",");
        }
        message += L"; choose one by BANK:PROGRAM";
    }
    throw Tarvenel::ComponentModel::PresentationComException(message, Orbilex::Core::E_INVALIDARG);
}

} // namespace Velmora::Core::Tools
