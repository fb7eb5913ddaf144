#pragma once

#include <cstdint>
#include <span>

#include "Orbilex/Core/Stream.h"

namespace Orbilex::Core
{

// A stream that reads bytes held in memory, for parsers given bytes instead of a file. As with a file, a
// Seek past the end is allowed and reads nothing, and one before the start is refused (invalid parameter);
// any Write is refused (access denied).
//
// Lifecycle: the bytes belong to the caller and outlive the stream.
class MemoryStream final : public Stream
{
public:
    explicit MemoryStream(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    bool IsOpen() const override { return true; }
    Mode GetMode() const override { return Mode::Read; }
    std::int64_t GetSize() const override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t GetPosition() const override { return position; }
    void Seek(std::int64_t offset, Origin origin) override;
    std::uint64_t Read(std::uint64_t size, void* buffer) override;
    void Write(std::uint64_t size, const void* buffer) override;

private:
    std::span<const std::uint8_t> bytes;
    std::int64_t position = 0;
};

} // namespace Orbilex::Core
