/*
 * Handles one node in a tree of RIFF chunks that share a single stream and its position, so moving
 * the stream through one chunk moves it for the others. Construction writes a new header or reads
 * an existing one. Data written past the end grows the sizes of the chunk and its ancestors in
 * memory only; Complete later stores them in the headers, at the latest on destruction.
 */
#include "Orbilex/Multimedia/RiffStream.Chunk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Multimedia
{
namespace
{
constexpr std::int64_t SizeFieldOffset = 4;
constexpr std::int64_t MaximumSize = std::numeric_limits<std::uint32_t>::max();

using Core::Stream;
using Header = std::array<std::uint8_t, RiffStream::Chunk::HeaderSize>;
} // namespace

RiffStream::Chunk::Chunk(Chunk* parent, Stream& stream, std::uint32_t id)
    : parent(parent), stream(&stream), position(stream.GetPosition())
{
    try
    {
        switch (stream.GetMode())
        {
        case Stream::Mode::Write:
            WriteHeader(id);
            break;
        case Stream::Mode::Read:
            ReadHeader(id);
            break;
        case Stream::Mode::ReadWrite:
            // Fewer bytes left than a header takes counts as the end of the stream, where a new
            // chunk begins.
            if (position + HeaderSize > stream.GetSize())
            {
                WriteHeader(id);
            }
            else
            {
                ReadHeader(id);
            }
            break;
        default:
            _ThrowException();
        }
    }
    catch (...)
    {
        // The first failure is the one reported; a failing seek back must not replace it.
        try
        {
            // Back at the start, the caller can try another id at the same position.
            stream.Seek(position, Stream::Origin::Begin);
        }
        catch (...)
        {
        }
        throw;
    }
}

RiffStream::Chunk::~Chunk()
{
    // Must come before the children are removed, because Complete visits them.
    CompleteQuietly();
    // Last child first, the reverse of their creation.
    while (!children.empty())
    {
        children.pop_back();
    }
}

std::int64_t RiffStream::Chunk::GetOwnSize() const
{
    // Without children all data is the chunk's own; a container returns only what lies outside its
    // children.
    return size;
}

std::uint64_t RiffStream::Chunk::Read(std::uint64_t count, void* buffer)
{
    // Stops at the chunk's end: with 10 bytes left, a request for 16 reads 10, and a position
    // beyond the end reads none.
    const std::int64_t remaining = std::max<std::int64_t>(GetEndPosition() - stream->GetPosition(), 0);
    return stream->Read(std::min(static_cast<std::uint64_t>(remaining), count), buffer);
}

void RiffStream::Chunk::Write(std::uint64_t count, const void* buffer)
{
    stream->Write(count, buffer);
    GrowToPosition();
}

void RiffStream::Chunk::Seek(std::int64_t offset, Stream::Origin origin)
{
    // The offset counts in the whole stream, not from the start of the chunk.
    stream->Seek(offset, origin);
    GrowToPosition();
}

void RiffStream::Chunk::Grow(std::int64_t delta)
{
    // Checks the whole chain before changing it, so a throw leaves no ancestor with a different
    // size from the rest.
    for (const Chunk* chunk = this; chunk != nullptr; chunk = chunk->parent)
    {
        _ThrowIfFalse(delta <= MaximumSize - chunk->size && delta >= -static_cast<std::int64_t>(chunk->size));
    }
    for (Chunk* chunk = this; chunk != nullptr; chunk = chunk->parent)
    {
        chunk->size = static_cast<std::uint32_t>(chunk->size + delta);
    }
}

bool RiffStream::Chunk::IsConsistent() const
{
    if (children.empty())
    {
        return GetOwnSize() == size;
    }
    std::int64_t total = GetOwnSize();
    for (const std::unique_ptr<Chunk>& child : children)
    {
        if (!child->IsConsistent())
        {
            return false;
        }
        // A form type of 4 bytes and one child with 16 bytes of data need a size of 4 + 8 + 16 =
        // 28.
        total += HeaderSize + child->size;
    }
    return total == size;
}

void RiffStream::Chunk::Complete()
{
    if (completed)
    {
        return;
    }
    // Set before writing, so a completion that failed is not tried again by the destructor.
    completed = true;
    if (IsWritable())
    {
        WriteContents();
        stream->Seek(position + SizeFieldOffset, Stream::Origin::Begin);
        stream->Write(sizeof(size), &size);
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        (*child)->Complete();
    }
    stream->Seek(position, Stream::Origin::Begin);
}

bool RiffStream::Chunk::IsWritable() const
{
    const Stream::Mode mode = stream->GetMode();
    return mode == Stream::Mode::Write || mode == Stream::Mode::ReadWrite;
}

void RiffStream::Chunk::WriteContents() {}

std::uint64_t RiffStream::Chunk::InitializeContents(void* contents, std::uint64_t newSize,
                                                    std::uint64_t structureSize)
{
    if (created)
    {
        Write(newSize, contents);
        return newSize;
    }
    // Bounded by both sizes: a longer chunk cannot overrun the structure, and a shorter one fills
    // only its beginning.
    return Read(std::min<std::uint64_t>(size, structureSize), contents);
}

void RiffStream::Chunk::RewriteData(std::uint64_t contentSize, const void* contents)
{
    Seek(GetDataPosition(), Stream::Origin::Begin);
    // Never writes beyond the present size: the ancestors have already stored their sizes when a
    // child completes, so growth here would not reach their headers.
    Write(std::min<std::uint64_t>(contentSize, size), contents);
}

void RiffStream::Chunk::CompleteQuietly() noexcept
{
    // Destructors report nothing; a writer that must know calls Complete (through Detach) first.
    try
    {
        Complete();
    }
    catch (...)
    {
    }
}

void RiffStream::Chunk::WriteHeader(std::uint32_t newId)
{
    id = newId;
    // The size goes out as zero until Complete stores the final one.
    Header header{};
    std::memcpy(header.data(), &id, sizeof(id));
    stream->Write(header.size(), header.data());
    created = true;
    if (parent != nullptr)
    {
        // The parent counts the header now and the data as it is written; a header that was read
        // is already part of the parent's size.
        parent->Grow(HeaderSize);
    }
}

void RiffStream::Chunk::ReadHeader(std::uint32_t expectedId)
{
    Header header{};
    const bool complete = stream->Read(header.size(), header.data()) == header.size();
    _ThrowIfFalse(complete);
    std::memcpy(&id, header.data(), sizeof(id));
    _ThrowIfFalse(id == expectedId);
    std::memcpy(&size, header.data() + sizeof(id), sizeof(size));
}

void RiffStream::Chunk::GrowToPosition()
{
    const std::int64_t growth = stream->GetPosition() - GetEndPosition();
    // Writing or seeking inside the chunk never shrinks it.
    if (growth > 0)
    {
        Grow(growth);
    }
}

} // namespace Orbilex::Multimedia
