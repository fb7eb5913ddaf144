#pragma once

#include <filesystem>

#include "Tools/InstrumentExport.h"

namespace Velmora::Core::Tools
{

// An instrument as a software sampler's text file, FILE.sfz, and its sounds as 16-bit WAVE files in the
// folder FILE beside it: a region per zone with its key range, root key, tune, volume, pan for a lone
// side, and loop or none.
class SfzWriter
{
public:
    SfzWriter() = delete;

    static void Write(const InstrumentExport& instrument, const std::filesystem::path& file);
};

} // namespace Velmora::Core::Tools
