#pragma once

#include "Orbilex/Core/Stream.h"
#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// An unbuffered stream over one file. Streams that only read share the file; one that writes has it to
// itself: while it is open, any second open of the file, and while readers have it, an open for writing,
// fails with the sharing-violation result code (0x80070020).
// Paths take "/" or a backslash as separators. A Read or Write of any size (also beyond
// 4 GiB) goes on across the system's short counts, in pieces of at most 1 GiB per call.
class FileStream : public Stream
{
public:
    FileStream() = default;
    FileStream(const tstring& path, Mode mode);
    ~FileStream() override;

    // Write creates or empties the file, Read opens an existing one, ReadWrite opens or creates.
    void Open(const tstring& path, Mode mode);
    void Close();
    // Flushes the file's data to the device (fsync), so that it survives a crash.
    void Flush();

    bool IsOpen() const override;
    Mode GetMode() const override;
    std::int64_t GetSize() const override;
    std::int64_t GetPosition() const override;
    void Seek(std::int64_t offset, Origin origin) override;
    std::uint64_t Read(std::uint64_t size, void* buffer) override;
    void Write(std::uint64_t size, const void* buffer) override;

private:
    Mode mode = Mode::ReadWrite;
    int handle = -1;
};

} // namespace Orbilex::Core
