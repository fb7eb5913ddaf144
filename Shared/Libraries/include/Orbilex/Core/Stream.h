#pragma once

#include <cstdint>

namespace Orbilex::Core
{

// A positioned byte sequence with a fixed access mode.
class Stream
{
public:
    // Values of the Windows access rights.
    enum class Mode : std::uint32_t
    {
        Read = 0x80000000u,
        Write = 0x40000000u,
        ReadWrite = 0xC0000000u,
    };

    enum class Origin : std::uint32_t
    {
        Begin = 0,
        Current = 1,
    };

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    virtual bool IsOpen() const = 0;
    virtual Mode GetMode() const = 0;
    virtual std::int64_t GetSize() const = 0;
    virtual std::int64_t GetPosition() const = 0;
    virtual void Seek(std::int64_t offset, Origin origin) = 0;
    // Fewer bytes than asked mean the end was reached; that is no error.
    virtual std::uint64_t Read(std::uint64_t size, void* buffer) = 0;
    // Writes every byte or raises.
    virtual void Write(std::uint64_t size, const void* buffer) = 0;
};

} // namespace Orbilex::Core
