/*
 * Finds out from a file's RIFF chunks why it is not supported and words the reason. The checks run
 * from the outside in: the RIFF header, the format chunk and its fields, then the presence of a
 * data chunk. The first one that fails gives the text, and later ones are not reached.
 */
#include "Tools/WaveFormatExplanation.h"

#include <cstdint>
#include <string>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Tools/RiffChunkFinder.h"

namespace Velmora::Core::Tools
{
namespace
{

// Chunk names are compared as little-endian numbers: the bytes 66 6D 74 20 spell "fmt " and read
// as 0x20746D66.
constexpr std::uint32_t FormatId = 0x20746D66; // "fmt "
constexpr std::uint32_t DataId = 0x61746164;   // "data"
constexpr std::uint32_t PcmTag = 1;
constexpr std::uint32_t FloatTag = 3;
constexpr std::uint32_t ExtensibleTag = 0xFFFE;
// Offsets in the format chunk: the tag, the channel count, the bits per sample and, for the extensible
// format, the first two bytes of the sub-format, which carry the tag.
constexpr std::int64_t ChannelsOffset = 2;
constexpr std::int64_t BitsOffset = 14;
constexpr std::int64_t SubFormatOffset = 24;
constexpr std::uint32_t ExtensibleSize = 40;
constexpr std::wstring_view Supported = L"; 8, 16, 24 and 32-bit PCM and 32-bit float are";

std::optional<stdext::tstring> ExplainFormat(Orbilex::Core::Stream& stream,
                                             const RiffChunkFinder::Chunk& format)
{
    // A field that cannot be read counts as 0, which is no accepted tag, depth or channel count,
    // so it still ends in an explanation.
    const auto read16 = [&](std::int64_t offset)
    { return RiffChunkFinder::ReadWord(stream, format.dataPosition + offset, 2).value_or(0); };
    std::uint32_t tag = read16(0);
    // The sub-format lies within the chunk only from 40 bytes on. A shorter one keeps the tag
    // 65534 and is refused by the tag test below.
    if (tag == ExtensibleTag && format.size >= ExtensibleSize)
    {
        tag = read16(SubFormatOffset);
    }
    const std::uint32_t bits = read16(BitsOffset);
    const std::uint32_t channels = read16(ChannelsOffset);
    if (tag == FloatTag && bits != 32)
    {
        return std::to_wstring(bits) + L"-bit float samples are not supported" + stdext::tstring(Supported);
    }
    if (tag == PcmTag && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    {
        return std::to_wstring(bits) + L"-bit PCM samples are not supported" + stdext::tstring(Supported);
    }
    if (tag != PcmTag && tag != FloatTag)
    {
        return L"its samples are compressed (format tag " + std::to_wstring(tag) +
               L"), which is not supported" + stdext::tstring(Supported);
    }
    // Reached only with a supported tag and depth: 24-bit PCM with 6 channels passes the tests
    // above and is refused here.
    if (channels == 0 || channels > 2)
    {
        return std::to_wstring(channels) + L" channels are not supported; mono and stereo files are";
    }
    return std::nullopt;
}

} // namespace

std::optional<stdext::tstring> WaveFormatExplanation::Explain(const stdext::tstring& path)
{
    try
    {
        Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Read);
        if (!RiffChunkFinder::IsWave(file))
        {
            return L"not a WAVE file (it does not begin with a RIFF WAVE header)";
        }
        const auto format = RiffChunkFinder::Find(file, FormatId);
        if (!format)
        {
            return L"the file has no format chunk";
        }
        if (auto explanation = ExplainFormat(file, *format))
        {
            return explanation;
        }
        if (!RiffChunkFinder::Find(file, DataId))
        {
            return L"the file has no data chunk";
        }
    }
    catch (const Orbilex::Core::ComException&)
    {
    }
    // Reached when all checks pass, and also after a ComException from opening or reading, which
    // is dropped here.
    return std::nullopt;
}

} // namespace Velmora::Core::Tools
