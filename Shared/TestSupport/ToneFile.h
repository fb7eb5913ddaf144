#pragma once

#include <cstddef>
#include <filesystem>

namespace Velmora::TestSupport
{

// A mono 32-bit float WAVE file of a 200 Hz sine at half scale: a sound that loses nothing at any rate down
// to 16 kHz, so that a plan of rates depends on the memory alone.
class ToneFile
{
public:
    ToneFile() = delete;

    static void Write(const std::filesystem::path& path, std::size_t points, int samplingRate);
};

} // namespace Velmora::TestSupport
