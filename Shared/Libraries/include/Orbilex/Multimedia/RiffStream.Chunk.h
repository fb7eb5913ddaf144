#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Orbilex/Core/Stream.h"
#include "Orbilex/Multimedia/RiffStream.h"

namespace Orbilex::Multimedia
{

// One chunk: an 8-byte header (identifier, 32-bit data size) and its data. The object knows where
// its header lies and keeps its size, and the sizes of every chunk that contains it, current as data
// is written. It owns its sub-chunks.
class RiffStream::Chunk
{
public:
    static constexpr std::int64_t HeaderSize = 8;

    // Write stream: writes a new header at the current position and grows the parent by it.
    // Read stream: reads the header there; a short header or another identifier raise E_FAIL.
    // ReadWrite stream: reads when a whole header is left before the end, writes otherwise.
    // A failure leaves the stream where the chunk began. Sub-chunks are made through CreateChild.
    Chunk(Chunk* parent, Core::Stream& stream, std::uint32_t id);
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    // The data bytes that belong to this chunk rather than to its sub-chunks.
    virtual std::int64_t GetOwnSize() const;
    // Completes the chunk if Complete has not run, without reporting errors.
    virtual ~Chunk();

    // Makes a sub-chunk of class T at the current stream position, owned by this chunk.
    template <class T, class... Arguments> T& CreateChild(Arguments&&... arguments)
    {
        auto child = std::make_unique<T>(this, *stream, std::forward<Arguments>(arguments)...);
        T& created = *child;
        children.push_back(std::move(child));
        return created;
    }

    std::int64_t GetSize() const { return size; }
    std::uint32_t GetId() const { return id; }
    std::int64_t GetPosition() const { return position; }
    std::int64_t GetDataPosition() const { return position + HeaderSize; }
    // Where the data ends by the declared size; the file itself may end sooner.
    std::int64_t GetEndPosition() const { return GetDataPosition() + size; }
    const std::vector<std::unique_ptr<Chunk>>& GetChildren() const { return children; }
    Core::Stream& GetStream() const { return *stream; }

    // Reads at most count bytes from the current position, never past the chunk's end.
    std::uint64_t Read(std::uint64_t count, void* buffer);
    // Writes at the current position; a write that ends beyond the chunk's end grows it.
    void Write(std::uint64_t count, const void* buffer);
    // Moves the stream; a position beyond the chunk's end grows it.
    void Seek(std::int64_t offset, Core::Stream::Origin origin);
    // Adds delta to this size and to every ancestor's. A size that would leave 32 bits raises E_FAIL.
    void Grow(std::int64_t delta);
    // Whether the sizes of this chunk and its subtree add up (pad bytes are not counted).
    bool IsConsistent() const;

    // Writes the final contents and size of this chunk, then completes its sub-chunks, last first,
    // and leaves the stream at this chunk's header. Runs once; unlike the destructor, it reports failures.
    void Complete();

protected:
    bool IsWritable() const;
    // True when the constructor wrote a new header rather than reading one.
    bool IsCreated() const { return created; }
    // Rewrites the chunk's own data from the fields of the object; a plain chunk holds none.
    virtual void WriteContents();
    // A new chunk writes the first newSize bytes of its structure as its data; an existing one reads its
    // data into the structure, at most structureSize bytes, leaving the rest as it was. Returns the
    // bytes written or read.
    std::uint64_t InitializeContents(void* contents, std::uint64_t newSize, std::uint64_t structureSize);
    // Writes contents over the start of the data, never more bytes than the chunk holds, so a chunk
    // larger than its structure keeps the bytes this code does not know.
    void RewriteData(std::uint64_t contentSize, const void* contents);
    // For destructors of classes that override WriteContents: by the time the base destructor runs,
    // the override is gone.
    void CompleteQuietly() noexcept;

private:
    void WriteHeader(std::uint32_t newId);
    void ReadHeader(std::uint32_t expectedId);
    void GrowToPosition();

    Chunk* parent;
    std::vector<std::unique_ptr<Chunk>> children;
    Core::Stream* stream;
    std::int64_t position;
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    bool created = false;
    bool completed = false;
};

} // namespace Orbilex::Multimedia
