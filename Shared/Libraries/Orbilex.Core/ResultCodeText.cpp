/*
 * Turns an HRESULT into text for people to read. FormatResultCode searches a fixed table and, for
 * a code that is not in it, has FallbackText print the number, so the result is never empty.
 */
#include "Orbilex/Core/ResultCodeText.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Orbilex::Core
{

namespace
{

// The English system texts of the codes that this system raises.
constexpr auto MessageTable = std::to_array<std::pair<std::uint32_t, const wchar_t*>>({
    {0x80004005u, L"Unspecified error"},
    {0x8000FFFFu, L"Catastrophic failure"},
    {0x80070057u, L"The parameter is incorrect."},
    {0x80004003u, L"Invalid pointer"},
    {0x80004001u, L"Not implemented"},
    {0x8007000Eu, L"Not enough memory resources are available to complete this operation."},
    {0x80070002u, L"The system cannot find the file specified."},
    {0x80070003u, L"The system cannot find the path specified."},
    {0x80070005u, L"Access is denied."},
    {0x80070020u, L"The process cannot access the file because it is being used by another process."},
    {0x80070026u, L"Reached the end of the file."},
    {0x80070070u, L"There is not enough space on the disk."},
    {0x80070050u, L"The file exists."},
    {0x80070013u, L"The media is write protected."},
    {0x8007007Bu, L"The filename, directory name, or volume label syntax is incorrect."},
    {0x800700CEu, L"The filename or extension is too long."},
    {0x80070004u, L"The system cannot open the file."},
    {0x8007045Du, L"The request could not be performed because of an I/O device error."},
    {0x80010106u, L"Cannot change thread mode after it is set."},
    {0x8007001Fu, L"A device attached to the system is not functioning."},
});

// Keeps leading zeros and uses lower-case letters: 0x800401F0 gives "(COM) 0x800401f0".
tstring FallbackText(std::uint32_t code)
{
    constexpr const wchar_t* digits = L"0123456789abcdef";
    tstring text = L"(COM) 0x";
    // Each hex digit is four bits, taken from the top: for 0x800401F0 shift 28 yields 8 and shift
    // 4 yields f. The shift has to be signed, since the loop ends when it reaches -4.
    for (int shift = 28; shift >= 0; shift -= 4)
    {
        text += digits[(code >> shift) & 0xFu];
    }
    return text;
}

} // namespace

tstring FormatResultCode(HRESULT resultCode)
{
    // Failure codes are negative as HRESULT, while the table's keys are unsigned; the cast keeps
    // the 32 bits and lets the two compare equal.
    const auto code = static_cast<std::uint32_t>(resultCode);
    for (const auto& [entryCode, text] : MessageTable)
    {
        if (entryCode == code)
        {
            // Table texts get a line break at the end, which the fallback text does not have.
            return tstring(text) + L"\r\n";
        }
    }
    return FallbackText(code);
}

} // namespace Orbilex::Core
