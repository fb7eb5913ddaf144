/*
 * Converts between key numbers and note names, and finds the key in a file name. The file name
 * search walks the stem token by token, trying a note with octave -1, then a plain note, then a
 * bare number, and remembers the latest note and the latest number separately. Parsing and
 * formatting share the same numbering, twelve keys to an octave with octave -1 at the bottom. Text
 * that is no key gives an empty result, whereas formatting a key out of range throws.
 */
#include "Tools/NoteName.h"

#include <array>

#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::Tools
{
namespace
{

constexpr int KeysPerOctave = 12;
constexpr std::wstring_view LowestOctave = L"-1";

// The minus sign is not among these, so "C-1" splits after the "C" and the lowest octave needs a
// look ahead.
bool IsTokenCharacter(wchar_t character)
{
    return (character >= L'0' && character <= L'9') || (character >= L'A' && character <= L'Z') ||
           (character >= L'a' && character <= L'z') || character == L'#';
}

std::optional<int> ParseLetter(wchar_t letter)
{
    // Semitones above C of the letters A to G.
    constexpr std::array<int, 7> Semitones = {9, 11, 0, 2, 4, 5, 7};
    const wchar_t lower =
        (letter >= L'A' && letter <= L'Z') ? static_cast<wchar_t>(letter - L'A' + L'a') : letter;
    if (lower < L'a' || lower > L'g')
    {
        return std::nullopt;
    }
    // The table is in letter order from A, not in pitch order: "b" is at index 1 and gives 11, "c"
    // is at index 2 and gives 0.
    return Semitones[static_cast<std::size_t>(lower - L'a')];
}

std::optional<int> ParseOctave(std::wstring_view text)
{
    if (text == LowestOctave)
    {
        return -1;
    }
    // Just one digit is taken, so "C10" is no note.
    if (text.size() == 1 && text[0] >= L'0' && text[0] <= L'9')
    {
        return text[0] - L'0';
    }
    return std::nullopt;
}

// A bare key number: one to three digits, 0 to 127.
std::optional<int> ParseNumber(std::wstring_view token)
{
    // The limit of three digits also keeps the sum far from overflow. Leading zeros are allowed
    // within it: "007" gives 7, "0060" nothing.
    if (token.empty() || token.size() > 3)
    {
        return std::nullopt;
    }
    int value = 0;
    for (const wchar_t character : token)
    {
        if (character < L'0' || character > L'9')
        {
            return std::nullopt;
        }
        value = value * 10 + (character - L'0');
    }
    return value <= NoteName::HighestKey ? std::optional<int>(value) : std::nullopt;
}

// The token that starts at begin and ends at end, taken with a following "-1" when that makes a note
// name ("C-1", "Eb-1"); the position after what was read comes back in end.
std::optional<int> ParseNoteWithLowestOctave(const stdext::tstring& stem, std::size_t begin, std::size_t& end)
{
    const std::size_t afterOctave = end + LowestOctave.size();
    // A token character right after the "-1" means a longer number, so "C-12" is not read as
    // "C-1".
    if (stem.compare(end, LowestOctave.size(), LowestOctave) != 0 ||
        (afterOctave < stem.size() && IsTokenCharacter(stem[afterOctave])))
    {
        return std::nullopt;
    }
    const auto key = NoteName::Parse(std::wstring_view(stem).substr(begin, afterOctave - begin));
    if (key)
    {
        // Moved only on success, so that after a failure the caller still has the plain token's
        // end for its other attempts.
        end = afterOctave;
    }
    return key;
}

// A number stands as a key only as a word of its own: after a blank, and before a blank or at the name's
// end, and not counting a take, a velocity layer or a round robin ("take 2", "v 3", "rr 1").
bool IsStandingNumber(const stdext::tstring& stem, std::size_t begin, std::size_t end,
                      std::wstring_view previousToken)
{
    // A number that opens the name fails here, as no blank stands before it: "40 bass" gives no
    // key. The underscore in "Snare_02" fails the same test.
    const bool isWord = begin > 0 && stem[begin - 1] == L' ' && (end == stem.size() || stem[end] == L' ');
    std::wstring previous(previousToken);
    for (wchar_t& character : previous)
    {
        // Lower case lets "Take 2" and "RR 1" be recognised as well.
        character = (character >= L'A' && character <= L'Z') ? static_cast<wchar_t>(character - L'A' + L'a')
                                                             : character;
    }
    return isWord && previous != L"take" && previous != L"v" && previous != L"rr";
}

} // namespace

std::optional<int> NoteName::Parse(std::wstring_view text)
{
    if (text.empty())
    {
        return std::nullopt;
    }
    const auto semitone = ParseLetter(text[0]);
    std::size_t position = 1;
    int accidental = 0;
    // A "b" in second place is read as a flat, never as a note letter, so "bb3" is B flat 3.
    if (position < text.size() && (text[position] == L'#' || text[position] == L'b'))
    {
        accidental = text[position] == L'#' ? 1 : -1;
        ++position;
    }
    const auto octave = ParseOctave(text.substr(position));
    if (!semitone || !octave)
    {
        return std::nullopt;
    }
    // "C4" gives (4 + 1) * 12 + 0 = 60, and "bb3" gives 4 * 12 + 11 - 1 = 58.
    const int key = (*octave + 1) * KeysPerOctave + *semitone + accidental;
    // The accidental can push a valid letter and octave over either edge: "Cb-1" comes to -1 and
    // "G#9" to 128, and both are refused.
    return key >= LowestKey && key <= HighestKey ? std::optional<int>(key) : std::nullopt;
}

std::optional<int> NoteName::FromFileName(const stdext::tstring& path)
{
    const stdext::tstring stem = stdext::change_file_extension(stdext::extract_file_name(path), L"");
    std::optional<int> lastNote;
    std::optional<int> lastNumber;
    // A view into stem, which therefore has to stay unchanged during the walk.
    std::wstring_view previousToken;
    std::size_t position = 0;
    while (position < stem.size())
    {
        if (!IsTokenCharacter(stem[position]))
        {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < stem.size() && IsTokenCharacter(stem[end]))
        {
            ++end;
        }
        const std::wstring_view token = std::wstring_view(stem).substr(position, end - position);
        // On success this moves end past the "-1", so its "1" is not met again as a token.
        if (const auto note = ParseNoteWithLowestOctave(stem, position, end))
        {
            lastNote = note;
        }
        else if (const auto plainNote = Parse(token))
        {
            lastNote = plainNote;
        }
        else if (const auto number = ParseNumber(token);
                 number && IsStandingNumber(stem, position, end, previousToken))
        {
            lastNumber = number;
        }
        // Set after each token, whether it counted or not, because the check of the next number
        // needs the word directly before it.
        previousToken = token;
        position = end;
    }
    return lastNote ? lastNote : lastNumber;
}

stdext::tstring NoteName::Format(int key)
{
    // Has to come before the table lookup, as a negative key would give a negative remainder and
    // index outside the names.
    _ThrowIfOutOfRange<std::int32_t>(key, LowestKey, HighestKey);
    constexpr std::array<std::wstring_view, KeysPerOctave> Names = {L"C",  L"C#", L"D",  L"D#", L"E",  L"F",
                                                                    L"F#", L"G",  L"G#", L"A",  L"A#", L"B"};
    // Key 61 gives 61 / 12 - 1 = 4 and remainder 1, hence "C#4".
    const int octave = key / KeysPerOctave - 1;
    return stdext::tstring(Names[static_cast<std::size_t>(key % KeysPerOctave)]) + std::to_wstring(octave);
}

stdext::tstring NoteName::FormatWithNumber(int key)
{
    // Decided first because Format throws for a key out of range.
    const bool isNote = key >= LowestKey && key <= HighestKey;
    return std::to_wstring(key) + (isNote ? L" (" + Format(key) + L")" : L"");
}

} // namespace Velmora::Core::Tools
