#pragma once

#include <string>

#include "CommandRegistrar.h"

namespace Velmora::Cli
{

// new, compact and zero-cross: whole-document and sample-data commands.
class DocumentCommands
{
public:
    explicit DocumentCommands(CommandRegistrar& registrar);

private:
    ExitStatus New();
    ExitStatus Compact();
    ExitStatus ZeroCross();

    Session& session;
    std::string folder;
    std::string outputFolder;
    int sampleNumber = -1;
    std::string address;
    std::string direction;
    bool isStored = false;
};

} // namespace Velmora::Cli
