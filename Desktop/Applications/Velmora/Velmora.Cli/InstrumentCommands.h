#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CommandRegistrar.h"
#include "Tools/InstrumentFile.h"

namespace Velmora::Cli
{

// import-instrument: a multisample from a preset of a SoundFont 2 file or from an SFZ instrument, its sounds
// added as add-wav adds WAVE files and its zones built as add-wav --multisample builds them.
class InstrumentCommands
{
public:
    explicit InstrumentCommands(CommandRegistrar& registrar);

private:
    ExitStatus ImportInstrument();
    ExitStatus List(const Core::Tools::InstrumentFile& file) const;
    ExitStatus Import(const Core::Tools::InstrumentFile& file);
    void PrintWarnings(const std::vector<stdext::tstring>& warnings) const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    std::string fileName;
    bool isListing = false;
    std::string preset;
    std::string multisampleName;
    int velocity = 100;
    std::optional<std::int32_t> samplingRate;
    bool isFitting = false;
    bool isDryRun = false;
};

} // namespace Velmora::Cli
