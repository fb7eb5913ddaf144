#pragma once

#include <optional>
#include <string_view>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Keys as MIDI note numbers with C4 = 60: octaves run from -1 (C-1 = 0) to 9 (G9 = 127).
class NoteName
{
public:
    NoteName() = delete;

    static constexpr int LowestKey = 0;
    static constexpr int HighestKey = 127;

    // A letter A-G in either case, an optional "#" (sharp) or "b" (flat) and an octave from -1 to 9:
    // "C4", "f#3", "Eb2", "bb-1". The key must lie from 0 to 127.
    static std::optional<int> Parse(std::wstring_view text);

    // The key that a file name carries. The name without its folder and last extension is split into
    // tokens at every character other than an ASCII letter, a digit or "#" (a "-1" after a note letter
    // stays with it). A token counts when it is a whole note name, or a bare number from 0 to 127 of at
    // most three digits that stands as a word of its own (after a blank, and before a blank or at the
    // name's end) and does not follow "take", "v" or "rr". Note names win over numbers, and among tokens
    // of the same kind the last one wins: "Strings A3 take 2.wav" gives A3, "bass 40.wav" gives 40,
    // "Snare_02.wav", "Kick-3.wav" and "Pad take 2.wav" give none.
    static std::optional<int> FromFileName(const stdext::tstring& path);

    // "C4" for 60, sharps for the black keys: "C#4", "C-1" for 0, "G9" for 127.
    static stdext::tstring Format(int key);
    // The number and, for a key from 0 to 127, its name: "40 (E2)"; "200" for a value no key has.
    static stdext::tstring FormatWithNumber(int key);
};

} // namespace Velmora::Core::Tools
