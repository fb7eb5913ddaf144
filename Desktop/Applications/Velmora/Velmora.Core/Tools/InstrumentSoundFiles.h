#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentImportPlan.h"

namespace Velmora::Core::Tools
{

// The sounds of an instrument plan as WAVE files, so that they are added as add-wav adds files: 32-bit float
// at the recording's rate (mono, or stereo for a pair), the frames the sound keeps, and a "smpl" chunk with
// the loop for a looped sound (none for a one-shot). Each file is named after its recording, made unique
// with a number, so that the samples take those names.
class InstrumentSoundFiles
{
public:
    InstrumentSoundFiles() = delete;

    // One file per sound, in the sounds' order, in the folder (which must exist).
    static std::vector<stdext::tstring> Write(const std::vector<InstrumentImportPlan::Sound>& sounds,
                                              const stdext::tstring& folder);
    // The name with every character that is not printable ASCII, or that a path would split at, as "_".
    static stdext::tstring SafeName(const stdext::tstring& name);
};

} // namespace Velmora::Core::Tools
