#pragma once

#include <string>

#include "CommandRegistrar.h"
#include "DataModels/SoundingRange.h"

namespace Velmora::Cli
{

// new, compact, zero-cross and trim: whole-document and sample-data commands.
class DocumentCommands
{
public:
    explicit DocumentCommands(CommandRegistrar& registrar);

private:
    ExitStatus New();
    ExitStatus Compact();
    ExitStatus ZeroCross();
    ExitStatus Trim();

    Session& session;
    std::string folder;
    std::string outputFolder;
    int sampleNumber = -1;
    std::string address;
    std::string direction;
    bool isStored = false;
    double threshold = Core::DataModels::SoundingRange::DefaultDecibels;
};

} // namespace Velmora::Cli
