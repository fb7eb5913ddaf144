#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{
class InstrumentExport;
}

namespace Velmora::Cli
{

// export-instrument: a multisample, with its other side for a NAME-L/NAME-R pair, as a software sampler's
// instrument, an SFZ file with its WAVE files or one SoundFont 2 file, by the file's extension.
class InstrumentExportCommand
{
public:
    // By the file's extension.
    enum class InstrumentFormat
    {
        Sfz,
        SoundFont,
    };

    explicit InstrumentExportCommand(CommandRegistrar& registrar);

private:
    ExitStatus Export();
    std::vector<stdext::tstring> Write(const Core::Tools::InstrumentExport& instrument,
                                       InstrumentFormat format) const;
    void RequireOverwriteAllowed(const std::vector<std::filesystem::path>& files) const;

    Session& session;
    std::string folder;
    int multisampleNumber = -1;
    std::string fileName;
};

} // namespace Velmora::Cli
