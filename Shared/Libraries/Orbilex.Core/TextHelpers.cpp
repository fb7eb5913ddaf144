/*
 * Converts wide text to and from Windows-1252 and UTF-8, writes integers in decimal and cuts paths
 * at their separators or last dot. The converters walk their input and leave each character to a
 * helper in the unnamed namespace, taking one wchar_t as one code point. Text that cannot be
 * converted raises no error but becomes a question mark or U+FFFD. The Windows-1252 functions stop
 * at the first NUL, while the UTF-8 ones carry it through.
 */
#include "Orbilex/Core/TextHelpers.h"

#include <array>

namespace stdext
{

namespace
{

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves unassigned map to
// the C1 control of the same value, as Windows maps them.
constexpr std::array<char32_t, 32> HighControlRange{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char Unmappable = '?';
constexpr char32_t ReplacementCharacter = 0xFFFD;

wchar_t DecodeAnsi(unsigned char byte)
{
    // Outside this range a Windows-1252 byte equals its code point. Inside it the table decides:
    // 0x80 reads entry 0, which is U+20AC.
    if (byte >= 0x80 && byte <= 0x9F)
    {
        return static_cast<wchar_t>(HighControlRange[byte - 0x80]);
    }
    return static_cast<wchar_t>(byte);
}

char EncodeAnsi(wchar_t character)
{
    const auto code = static_cast<char32_t>(character);
    // Codes 0x80 to 0x9F are left to the table, because most of those bytes mean another
    // character: U+0081 is found at index 1 and gives 0x81, but U+0080 has no entry and becomes a
    // question mark.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
    {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < HighControlRange.size(); ++i)
    {
        if (HighControlRange[i] == code)
        {
            return static_cast<char>(0x80 + i);
        }
    }
    return Unmappable;
}

template <class Unsigned> tstring DecimalDigits(Unsigned magnitude)
{
    tstring digits;
    // The body runs before the test, so that zero gives one digit rather than empty text. Each
    // digit goes in front of the earlier ones: 120 grows from 0 to 20 to 120.
    do
    {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

// The high bits of the first byte tell the length, and each later byte carries six bits under the
// mark 0x80. U+20AC, for example, becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t code)
{
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form. A negative wchar_t ends up
    // here too, since the cast to char32_t makes it large.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        code = ReplacementCharacter;
    }
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one sequence at text[i], advancing i; a malformed one yields U+FFFD and skips one byte.
char32_t DecodeUtf8(const std::string& text, std::size_t& i)
{
    // The caller must pass an i inside the text. It moves on before anything can fail, so each
    // call uses up at least one byte and the loop in from_utf8 ends.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
    {
        return lead;
    }
    // Counts the bytes that must follow the lead byte, whose own low bits start the code: 0xC3
    // gives length 1 and code 3.
    int length = 0;
    char32_t code = 0;
    // Below the minimum, the sequence is an overlong form of a shorter one.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot begin a sequence.
        return ReplacementCharacter;
    }
    const std::size_t start = i;
    for (int k = 0; k < length; ++k, ++i)
    {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            // Going back to the byte after the lead lets it be read afresh: 0xE4 followed by b
            // gives U+FFFD and then b, so the letter is not lost.
            i = start;
            return ReplacementCharacter;
        }
        // For 0xC3 0xA9 the code 3 moves up six bits and takes in 0x29, which makes 0xE9.
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    // 0xC0 0xAF would give 0x2F, which is below the minimum of 0x80, so it is refused. Reading
    // resumes at 0xAF, which yields a second U+FFFD.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        i = start;
        return ReplacementCharacter;
    }
    return code;
}

} // namespace

std::string to_string(const tstring& text)
{
    std::string narrow;
    for (const wchar_t character : text)
    {
        if (character == L'\0')
        {
            break;
        }
        narrow += EncodeAnsi(character);
    }
    return narrow;
}

tstring to_tstring(const std::string& text)
{
    tstring wide;
    for (const char character : text)
    {
        if (character == '\0')
        {
            break;
        }
        wide += DecodeAnsi(static_cast<unsigned char>(character));
    }
    return wide;
}

tstring to_tstring(std::int32_t number)
{
    if (number >= 0)
    {
        return DecimalDigits(static_cast<std::uint32_t>(number));
    }
    // Negate in unsigned arithmetic, so that the most negative value has a magnitude.
    return L"-" + DecimalDigits(0u - static_cast<std::uint32_t>(number));
}

tstring to_tstring(std::uint32_t number)
{
    return DecimalDigits(number);
}

tstring extract_file_name(const tstring& path)
{
    const auto separator = path.find_last_of(L"\\/:");
    // After a trailing separator the start equals the size, which substr accepts, so the name is
    // empty.
    return separator == tstring::npos ? path : path.substr(separator + 1);
}

tstring change_file_extension(const tstring& path, const tstring& extension)
{
    // Without a dot rfind gives npos and substr keeps the whole path, so the extension is
    // appended. It has to bring its own dot.
    return path.substr(0, path.rfind(L'.')) + extension;
}

std::string to_utf8(const tstring& text)
{
    std::string out;
    // Exact for plain ASCII; longer sequences make the string grow.
    out.reserve(text.size());
    for (const wchar_t character : text)
    {
        AppendUtf8(out, static_cast<char32_t>(character));
    }
    return out;
}

tstring from_utf8(const std::string& text)
{
    tstring out;
    // Never too small, because each decoded character uses up at least one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        out += static_cast<wchar_t>(DecodeUtf8(text, i));
    }
    return out;
}

} // namespace stdext
