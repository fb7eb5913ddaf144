#pragma once

#include <cstdint>

#include "Orbilex/Core/Stream.h"

namespace Velmora::Cli
{

// The program's standard output as a stream that only writes forward, for a file that goes to a pipe or
// wherever the shell sends it ("-" for a file name, as sound tools take it). The position counts the bytes
// written; it cannot seek or read.
class StandardOutputStream final : public Orbilex::Core::Stream
{
public:
    bool IsOpen() const override { return true; }
    Mode GetMode() const override { return Mode::Write; }
    std::int64_t GetSize() const override { return position; }
    std::int64_t GetPosition() const override { return position; }
    // E_FAIL for any place other than the current one.
    void Seek(std::int64_t offset, Origin origin) override;
    // Access denied.
    std::uint64_t Read(std::uint64_t size, void* buffer) override;
    void Write(std::uint64_t size, const void* buffer) override;

private:
    std::int64_t position = 0;
};

} // namespace Velmora::Cli
