#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Cli
{

// export-instrument: a multisample, with its other side for a NAME-L/NAME-R pair, as a software sampler's
// instrument, an SFZ file with its WAVE files or one SoundFont 2 file, by the file's extension.
class InstrumentExportCommand
{
public:
    explicit InstrumentExportCommand(CommandRegistrar& registrar);

private:
    ExitStatus Export();
    void RequireOverwriteAllowed(const std::vector<std::filesystem::path>& existing) const;

    Session& session;
    std::string folder;
    int multisampleNumber = -1;
    std::string fileName;
    std::string bits = "16";
};

} // namespace Velmora::Cli
