#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentDescription.h"

namespace Velmora::Core::Tools
{

// An SFZ instrument as the import describes it. The sections <control>, <global>, <master>, <group> and
// <region> pass their opcodes down in that order; each region plays a WAVE file (from default_path, which is
// relative to the SFZ file's folder) with the opcodes sample, key, lokey, hikey, pitch_keycenter, lovel,
// hivel, tune (or pitch), transpose, volume, offset, end, loop_mode (or loopmode), loop_start (loopstart)
// and loop_end (loopend); keys are numbers or note names with C4 = 60. A region without a loop of its own
// takes the WAVE file's "smpl" loop. Every other opcode, section and region that cannot be played is a
// warning.
class SfzReader
{
public:
    SfzReader() = delete;

    // Named after the file. Raises PresentationComException when the file cannot be read.
    static InstrumentDescription Read(const stdext::tstring& path);
};

} // namespace Velmora::Core::Tools
