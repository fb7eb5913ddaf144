#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Cli
{

// The demo's WAVE files, synthesised and written with the library's own WAVE writer: a sine on C3, a
// sawtooth on C4 and a stereo pad on C5, each named after its key so that a key map can place them.
class DemoSounds
{
public:
    DemoSounds() = delete;

    static constexpr int SamplingRate = 48000;

    // Writes the files into the folder, which must exist; returns their paths.
    static std::vector<stdext::tstring> Write(const stdext::tstring& folder);
};

} // namespace Velmora::Cli
