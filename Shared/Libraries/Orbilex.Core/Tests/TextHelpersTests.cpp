/*
 * Checks the text helpers on fixed examples: Windows-1252 and UTF-8 in both directions, numbers as
 * decimal text, file names and extensions. Characters outside ASCII are written as escapes, so the
 * encoding of the source file plays no part in the results.
 */
#include <gtest/gtest.h>

#include "Orbilex/Core/TextHelpers.h"

namespace stdext
{
namespace
{

TEST(TextHelpers, AnsiConversionIsWindows1252BothWays)
{
    EXPECT_EQ(to_string(L"Piano 1"), "Piano 1");
    // The first and last characters are the two ends of the range 0x80 to 0x9F, which needs a
    // table; U+00E9 lies outside it and keeps its value.
    EXPECT_EQ(to_string(L"\u20AC\u00E9\u0178"), "\x80\xE9\x9F");
    EXPECT_EQ(to_tstring(std::string("\x80\xE9\x9F")), L"\u20AC\u00E9\u0178");
    // The five unassigned bytes round-trip through their C1 controls.
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    {
        const std::string narrow(1, static_cast<char>(byte));
        EXPECT_EQ(to_tstring(narrow), std::wstring(1, static_cast<wchar_t>(byte)));
        EXPECT_EQ(to_string(to_tstring(narrow)), narrow);
    }
}

TEST(TextHelpers, AnsiConversionStopsAtNulAndReplacesUnmappable)
{
    // The explicit length of 5 keeps the NUL and the text behind it in the string; without it the
    // constructor would stop at the NUL itself.
    EXPECT_EQ(to_string(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(to_tstring(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(to_string(L"\u0101\u4E2Dx"), "??x");
    EXPECT_EQ(to_string(L""), "");
    EXPECT_EQ(to_tstring(std::string()), L"");
}

TEST(TextHelpers, NumbersAsDecimalText)
{
    EXPECT_EQ(to_tstring(std::int32_t{0}), L"0");
    EXPECT_EQ(to_tstring(std::uint32_t{0}), L"0");
    EXPECT_EQ(to_tstring(std::int32_t{-1}), L"-1");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
    // not be an int either.
    EXPECT_EQ(to_tstring(std::int32_t{-2147483647 - 1}), L"-2147483648");
    EXPECT_EQ(to_tstring(std::uint32_t{0xFFFFFFFFu}), L"4294967295");
    EXPECT_EQ(to_tstring(std::int32_t{16777211}), L"16777211");
}

TEST(TextHelpers, FileNamesAndExtensions)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* fileName;
    };
    // A colon ends the folder part just as both slashes do, and the last separator of any kind
    // counts.
    for (const Case& c : {Case{L"C:\\dir\\", L""}, Case{L"C:name", L"name"}, Case{L"bare", L"bare"},
                          Case{L"/home/user/a.wav", L"a.wav"}, Case{L"dir\\sub/x.y", L"x.y"}})
    {
        EXPECT_EQ(extract_file_name(c.path), c.fileName) << c.path;
    }
    EXPECT_EQ(change_file_extension(L"name", L".wav"), L"name.wav");
    // Only the part from the last dot goes, and an empty extension puts nothing in its place.
    EXPECT_EQ(change_file_extension(L"a.tar.gz", L""), L"a.tar");
    EXPECT_EQ(change_file_extension(L"C:\\dir.x\\name", L".wav"), L"C:\\dir.wav");
}

TEST(TextHelpers, Utf8ForPaths)
{
    const std::wstring path = L"/tmp/\u00E9t\u00E9/\u4E2D/\U0001F3B9.wav";
    // The path has a character of each length: U+00E9 takes two bytes, U+4E2D three and U+1F3B9
    // four.
    EXPECT_EQ(to_utf8(path), "/tmp/\xC3\xA9t\xC3\xA9/\xE4\xB8\xAD/\xF0\x9F\x8E\xB9.wav");
    EXPECT_EQ(from_utf8(to_utf8(path)), path);
    // 0xFF cannot begin a sequence and the final 0xC3 lacks its second byte, so each yields one
    // U+FFFD. The literal is split because b is a hex digit and would join the escape.
    EXPECT_EQ(from_utf8("a\xFF" "b\xC3"), L"a\uFFFDb\uFFFD");
}

} // namespace
} // namespace stdext
