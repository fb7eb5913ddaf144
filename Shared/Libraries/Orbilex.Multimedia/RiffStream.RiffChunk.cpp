/*
 * Makes the root chunk, whose data starts with the form type: a new chunk writes it, and an
 * existing one must hold the expected value or construction throws.
 */
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"

#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Multimedia
{
namespace
{
}

RiffStream::RiffChunk::RiffChunk(Core::Stream& stream, std::uint32_t expectedFormType)
    : Chunk(nullptr, stream, MakeFourCC("RIFF"))
{
    if (IsCreated())
    {
        formType = expectedFormType;
        Write(sizeof(formType), &formType);
        return;
    }
    _ThrowIfFalse(GetSize() >= FormTypeSize);
    const bool complete = Read(sizeof(formType), &formType) == sizeof(formType);
    _ThrowIfFalse(complete && formType == expectedFormType);
}

std::int64_t RiffStream::RiffChunk::GetOwnSize() const
{
    // The rest of the root's size belongs to its children.
    return FormTypeSize;
}

} // namespace Orbilex::Multimedia
