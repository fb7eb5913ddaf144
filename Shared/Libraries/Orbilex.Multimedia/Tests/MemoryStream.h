/*
 * Implements the stream interface over a byte vector, with one position shared by reading and
 * writing. Reads and writes advance that position by what they moved, while a seek sets it and
 * logs the target. A refused call throws before the bytes, the position or the log change.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/MemoryStream.h"
#include "Orbilex/Core/Stream.h"

namespace Orbilex::Multimedia::Testing
{

// A stream over a byte vector that stands in for a file in tests: it records where it was sent, can
// report any mode, and can be told to fail its writes.
class MemoryStream : public Core::Stream
{
public:
    explicit MemoryStream(Mode mode, std::vector<std::uint8_t> bytes = {})
        : mode(mode), bytes(std::move(bytes))
    {
    }

    bool IsOpen() const override { return true; }
    Mode GetMode() const override { return mode; }
    std::int64_t GetSize() const override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t GetPosition() const override { return position; }

    void Seek(std::int64_t offset, Origin origin) override
    {
        // Every origin but Current counts from the start.
        const std::int64_t target = (origin == Origin::Current ? position : 0) + offset;
        if (target < 0)
        {
            Fail(Core::HRESULT_FROM_WIN32(Core::Win32Error::InvalidParameter));
        }
        position = target;
        // Logs the resolved position, so a relative seek of 2 from 10 appears as 12.
        seekTargets.push_back(target);
    }

    std::uint64_t Read(std::uint64_t size, void* buffer) override
    {
        if (mode != Mode::Read && mode != Mode::ReadWrite)
        {
            Fail(Core::E_FAIL);
        }
        Core::MemoryStream reader(bytes);
        reader.Seek(position, Origin::Begin);
        const std::uint64_t count = reader.Read(size, buffer);
        position += static_cast<std::int64_t>(count);
        return count;
    }

    void Write(std::uint64_t size, const void* buffer) override
    {
        // An empty writesLeft never equals 0, so without a limit only the mode counts. A used-up
        // limit is reported as a full disk even if the mode forbids writing too.
        if ((mode != Mode::Write && mode != Mode::ReadWrite) || writesLeft == 0)
        {
            Fail(writesLeft == 0 ? Core::HRESULT_FROM_WIN32(Core::Win32Error::DiskFull) : Core::E_FAIL);
        }
        if (writesLeft)
        {
            --*writesLeft;
        }
        const std::uint64_t end = static_cast<std::uint64_t>(position) + size;
        // The vector never shrinks: 6 bytes written at position 8 of 10 make it 14 long. A gap
        // left by a seek past the end is filled with zeros.
        bytes.resize(std::max<std::uint64_t>(bytes.size(), end));
        // memcpy must not get null pointers, which an empty write could pass.
        if (size > 0)
        {
            std::memcpy(bytes.data() + position, buffer, size);
        }
        position = static_cast<std::int64_t>(end);
    }

    const std::vector<std::uint8_t>& GetBytes() const { return bytes; }
    // Every later write fails once this many more have succeeded.
    void FailWritesAfter(std::size_t count) { writesLeft = count; }

    std::vector<std::int64_t> seekTargets;

private:
    [[noreturn]] static void Fail(Core::HRESULT result)
    {
        throw Core::ComException(result);
    }

    Mode mode;
    std::vector<std::uint8_t> bytes;
    std::int64_t position = 0;
    // Writes that may still succeed; empty means no limit.
    std::optional<std::size_t> writesLeft;
};

} // namespace Orbilex::Multimedia::Testing
