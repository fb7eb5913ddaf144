#include "DataModels/SampleImage.h"

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr int SetMakerIdLine = 44;
constexpr int SetFormatIdLine = 63;
constexpr int SetUnknown1Line = 81;
constexpr int SetUnknown2Line = 104;

} // namespace

SampleImage::MetaImageHeader::MetaImageHeader()
{
    bytes.Set<std::uint32_t, 0>(ExpectedMakerId);
    bytes.Set<std::uint32_t, 4>(ExpectedFormatId);
}

bool SampleImage::MetaImageHeader::SetMakerId(std::uint32_t value)
{
    _ThrowIfFalse(!IsValidationCheckEnabled() || value == ExpectedMakerId, SourceFileName, SetMakerIdLine);
    return bytes.Replace<std::uint32_t, 0>(value);
}

bool SampleImage::MetaImageHeader::SetFormatId(std::uint32_t value)
{
    _ThrowIfFalse(!IsValidationCheckEnabled() || value == ExpectedFormatId, SourceFileName, SetFormatIdLine);
    return bytes.Replace<std::uint32_t, 4>(value);
}

bool SampleImage::MetaImageHeader::SetUnknown1(std::uint32_t value)
{
    _ThrowIfTrue(IsValidationCheckEnabled(), SourceFileName, SetUnknown1Line);
    return bytes.Replace<std::uint32_t, 8>(value);
}

bool SampleImage::MetaImageHeader::SetUnknown2(std::uint32_t value)
{
    _ThrowIfTrue(IsValidationCheckEnabled(), SourceFileName, SetUnknown2Line);
    return bytes.Replace<std::uint32_t, 16>(value);
}

bool SampleImage::MetaImageHeader::SetSampleCount(std::uint32_t value)
{
    return bytes.Replace<std::uint32_t, 24>(value);
}

} // namespace Velmora::Core::DataModels
