#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Orbilex/Multimedia/WaveBitDepth.h"
#include "Tools/InstrumentExport.h"

namespace Velmora::Core::Tools
{

// An instrument as a software sampler's text file, FILE.sfz, and its sounds as WAVE files of the bit depth
// in the folder FILE beside it: a region per zone with its key range, root key, tune, volume, pan for a lone
// side, and loop or none.
class SfzWriter
{
public:
    SfzWriter(const InstrumentExport& instrument, const std::filesystem::path& file,
              Orbilex::Multimedia::WaveBitDepth bitDepth);

    // Every file that Write writes, the SFZ file first.
    std::vector<std::filesystem::path> GetFiles() const;
    void Write() const;

private:
    const InstrumentExport& instrument;
    std::filesystem::path file;
    std::filesystem::path folder;
    Orbilex::Multimedia::WaveBitDepth bitDepth;
    // Each sound's file name in the folder.
    std::vector<std::string> soundFiles;
};

} // namespace Velmora::Core::Tools
