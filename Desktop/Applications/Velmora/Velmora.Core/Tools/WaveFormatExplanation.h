#pragma once

#include <optional>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Why the WAVE reader refused a file, in words a user can act on, read from the file's own header: the
// reader's result code alone ("Catastrophic failure") does not say what is wrong with the file.
class WaveFormatExplanation
{
public:
    WaveFormatExplanation() = delete;

    // "64-bit float samples are not supported; 8, 16, 24 and 32-bit PCM and 32-bit float are", "not a WAVE
    // file (it does not begin with a RIFF WAVE header)", and so on; none when the header shows nothing
    // wrong or the file cannot be opened at all (its own error says why).
    static std::optional<stdext::tstring> Explain(const stdext::tstring& path);
};

} // namespace Velmora::Core::Tools
