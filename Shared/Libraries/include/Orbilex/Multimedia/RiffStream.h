#pragma once

#include <cstdint>
#include <memory>

#include "Orbilex/Core/Stream.h"
#include "Orbilex/Multimedia/FourCC.h"

namespace Orbilex::Multimedia
{

// A RIFF container on a stream, held as a tree of chunk objects under one root. By the stream's mode
// the tree reads an existing file (Read), lays out a new one (Write), or reads what is there and
// appends at its end (ReadWrite). The stream must outlive the tree. While attached the sizes in the
// file's headers lag behind; Detach writes them.
class RiffStream
{
public:
    class Chunk;
    class RiffChunk;
    class InfoChunk;

    // The root must carry this form type, for example "WAVE".
    explicit RiffStream(std::uint32_t formType);
    RiffStream(const RiffStream&) = delete;
    RiffStream& operator=(const RiffStream&) = delete;
    // Releases the tree without reporting errors; a writer calls Detach to learn of them.
    virtual ~RiffStream();

    virtual bool IsValid() const;
    // Detaches, then creates the root at the stream's current position.
    virtual void Attach(Core::Stream& stream);
    // Completes the file (final contents and sizes) and releases the tree. A failure is reported
    // after the tree is released.
    virtual void Detach();

    RiffChunk* GetRoot() const { return root.get(); }

protected:
    // Releases the tree without reporting errors, for a caller that is already failing.
    void Abandon() noexcept;

private:
    std::uint32_t formType;
    std::unique_ptr<RiffChunk> root;
};

} // namespace Orbilex::Multimedia
