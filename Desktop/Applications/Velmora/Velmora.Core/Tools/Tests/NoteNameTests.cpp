/*
 * Checks the translation between key numbers 0 to 127 and note names, in both directions. Parse
 * takes the whole text as one note name, while FromFileName looks for a note or a plain number
 * among the parts of a file name. Both give no value when nothing fits, whereas Format throws for
 * a key out of range. The two tables share one case type, and the round trip at the end ties the
 * three functions together.
 */
#include <gtest/gtest.h>

#include "Orbilex/Core/OutOfRangeException.h"
#include "Tools/NoteName.h"

namespace Velmora::Core::Tools
{
namespace
{

struct NameCase
{
    const wchar_t* text;
    std::optional<int> key;
};

// googletest finds this function through the namespace of NameCase, so it has to stay beside the
// type. The std::wstring lets the text be printed to a narrow stream; without the function a
// failure would show the raw bytes of the struct.
void PrintTo(const NameCase& nameCase, std::ostream* out)
{
    *out << testing::PrintToString(std::wstring(nameCase.text));
}

class NoteNameParse : public testing::TestWithParam<NameCase>
{
};

TEST_P(NoteNameParse, GivesTheKeyOrNone)
{
    EXPECT_EQ(NoteName::Parse(GetParam().text), GetParam().key) << GetParam().text;
}

// A key is twelve times the octave plus one, plus the step within the octave: Eb2 is 3 * 12 + 3 =
// 39. Accidentals may cross an octave, so Cb4 is 59, but not the ends of the range: G#9 would be
// 128 and Cb-1 would be -1. The letter may have either case, but a flat must be a small b, which
// is why bb2 is B flat and CB4 is nothing.
INSTANTIATE_TEST_SUITE_P(Names, NoteNameParse,
                         testing::Values(NameCase{L"C4", 60}, NameCase{L"c4", 60}, NameCase{L"A4", 69},
                                         NameCase{L"f#3", 54}, NameCase{L"Eb2", 39}, NameCase{L"eb2", 39},
                                         NameCase{L"bb2", 46}, NameCase{L"b2", 47}, NameCase{L"C-1", 0},
                                         NameCase{L"G9", 127}, NameCase{L"E#4", 65}, NameCase{L"Cb4", 59},
                                         NameCase{L"G#9", std::nullopt}, NameCase{L"Cb-1", std::nullopt},
                                         NameCase{L"B#9", std::nullopt}, NameCase{L"H4", std::nullopt},
                                         NameCase{L"C10", std::nullopt}, NameCase{L"C-2", std::nullopt},
                                         NameCase{L"CB4", std::nullopt}, NameCase{L"C", std::nullopt},
                                         NameCase{L"Eb", std::nullopt}, NameCase{L"", std::nullopt},
                                         NameCase{L"C##4", std::nullopt}));

// A fixture of its own keeps the tables apart, since an instantiated table runs against every test
// of its fixture.
class NoteNameFromFileName : public testing::TestWithParam<NameCase>
{
};

TEST_P(NoteNameFromFileName, FollowsTheTokenRule)
{
    EXPECT_EQ(NoteName::FromFileName(GetParam().text), GetParam().key) << GetParam().text;
}

// Folders are ignored, and of several matches the last one wins: "C4 then D4" gives 62. A bare
// number needs more care than a note, as it often counts takes or layers: it is accepted after a
// space, as in "bass 40", but not at the start, after "_" or "-", or after words such as "take",
// "v" and "rr". "C-10" yields neither C-1 nor 10.
INSTANTIATE_TEST_SUITE_P(
    FileNames, NoteNameFromFileName,
    testing::Values(NameCase{L"Piano_C4.wav", 60}, NameCase{L"pad-f#3.wav", 54}, NameCase{L"bass 40.wav", 40},
                    NameCase{L"Horn Eb2.WAV", 39}, NameCase{L"Sub_C-1.wav", 0},
                    NameCase{L"Sub C-10.wav", std::nullopt}, NameCase{L"Lead G9.wav", 127},
                    NameCase{L"samples/Piano_C4/Kick.wav", std::nullopt},
                    NameCase{L"samples\\Strings\\Violin-A3.wav", 57}, NameCase{L"C4 then D4.wav", 62},
                    NameCase{L"Strings A3 take 2.wav", 57}, NameCase{L"Bass 40 41.wav", 41},
                    NameCase{L"Tone 440.wav", std::nullopt}, NameCase{L"Tone 128.wav", std::nullopt},
                    NameCase{L"Kick 0.wav", 0}, NameCase{L"Kick 007.wav", 7},
                    NameCase{L"Snare 1000.wav", std::nullopt}, NameCase{L"PianoC4.wav", std::nullopt},
                    NameCase{L"Piano_C4", 60}, NameCase{L"a.C4.wav", 60}, NameCase{L"Piano_C4.wav.bak", 60},
                    NameCase{L"Pad A#2 v100.wav", 46}, NameCase{L"", std::nullopt},
                    NameCase{L"Flûte D5.wav", 74}, NameCase{L"Snare_02.wav", std::nullopt},
                    NameCase{L"Kick-3.wav", std::nullopt}, NameCase{L"Pad take 2.wav", std::nullopt},
                    NameCase{L"Pad Take 2.wav", std::nullopt}, NameCase{L"Hat v 3.wav", std::nullopt},
                    NameCase{L"Hat rr 1.wav", std::nullopt}, NameCase{L"40 bass.wav", std::nullopt},
                    NameCase{L"bass 40 soft.wav", 40}, NameCase{L"Kick 3b.wav", std::nullopt}));

TEST(NoteNameFormat, NamesEveryKeyWithSharpsAndRoundTrips)
{
    EXPECT_EQ(NoteName::Format(60), L"C4");
    EXPECT_EQ(NoteName::Format(61), L"C#4");
    EXPECT_EQ(NoteName::Format(0), L"C-1");
    EXPECT_EQ(NoteName::Format(11), L"B-1");
    EXPECT_EQ(NoteName::Format(127), L"G9");
    for (int key = NoteName::LowestKey; key <= NoteName::HighestKey; ++key)
    {
        // Sharps and the minus sign of the lowest octave must survive the trip. The next check
        // does the same inside a file name, where "-" can also separate parts.
        EXPECT_EQ(NoteName::Parse(NoteName::Format(key)), key);
        EXPECT_EQ(NoteName::FromFileName(L"Piano " + NoteName::Format(key) + L".wav"), key);
    }
}

TEST(NoteNameFormat, RefusesKeysOutsideTheRange)
{
    // -1 and 128 are the nearest keys outside the range, so a limit that is off by one shows up
    // here.
    EXPECT_THROW(NoteName::Format(-1), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(NoteName::Format(128), Orbilex::Core::OutOfRangeException);
}

} // namespace
} // namespace Velmora::Core::Tools
