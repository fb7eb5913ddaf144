#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentExport.h"

namespace Velmora::Core::Tools
{

// An instrument as one SoundFont 2 file with one preset (bank 0, program 0) of one instrument: an
// instrument zone per region and side, with its key range, root key, tune, attenuation, pan and loop mode,
// and the sounds as 16-bit samples, the two sides of a stereo sound linked.
class SoundFontWriter
{
public:
    SoundFontWriter() = delete;

    // Returns what the file cannot carry: a zone's gain above 0 dB, a tune beyond ten octaves.
    static std::vector<stdext::tstring> Write(const InstrumentExport& instrument,
                                              const stdext::tstring& fileName);
};

} // namespace Velmora::Core::Tools
