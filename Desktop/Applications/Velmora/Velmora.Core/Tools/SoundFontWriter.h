#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"
#include "Tools/InstrumentExport.h"

namespace Velmora::Core::Tools
{

// An instrument as one SoundFont 2 file with one preset (bank 0, program 0) of one instrument: an
// instrument zone per region and side, with its key range, root key, tune, attenuation, pan and loop mode,
// and the sounds as 16-bit samples (24-bit with the format's extra chunk of low bytes), the two sides of a
// stereo sound linked.
class SoundFontWriter
{
public:
    SoundFontWriter() = delete;

    // The depth is 16 or 24 bits. Returns what the file cannot carry: a zone's gain above 0 dB, a tune beyond
    // ten octaves.
    static std::vector<stdext::tstring> Write(const InstrumentExport& instrument,
                                              const stdext::tstring& fileName,
                                              Orbilex::Multimedia::WaveBitDepth bitDepth);
};

} // namespace Velmora::Core::Tools
