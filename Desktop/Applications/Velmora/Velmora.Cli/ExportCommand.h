#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CommandRegistrar.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"

namespace Velmora::Cli
{

// export: a sample as a WAVE file that plays at its pitch.
class ExportCommand
{
public:
    explicit ExportCommand(CommandRegistrar& registrar);

private:
    ExitStatus Export();

    Session& session;
    std::string folder;
    int sampleNumber = -1;
    std::string fileName;
    std::optional<std::int32_t> exportRate;
    bool isUnresampled = false;
    Orbilex::Multimedia::WaveBitDepth bitDepth = Orbilex::Multimedia::WaveBitDepth::Float32;
};

} // namespace Velmora::Cli
