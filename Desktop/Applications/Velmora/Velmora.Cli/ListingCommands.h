#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"

namespace Velmora::Cli
{

// info, list and show: what the pair holds, read through the view models' properties.
class ListingCommands
{
public:
    explicit ListingCommands(CommandRegistrar& registrar);

private:
    ExitStatus Info();
    ExitStatus List();
    ExitStatus Show();

    void ListSamples(Document& document, const Output& output) const;
    void ListMultisamples(Document& document, const Output& output) const;
    void ListIndices(Document& document, const Output& output) const;

    Session& session;
    std::string folder;
    std::string what;
    int multisampleNumber = -1;
    std::vector<std::string> arguments;
};

} // namespace Velmora::Cli
