#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"

namespace Velmora::Cli
{

// demo: synthesises three WAVE files and runs the commands a new user would try on them, each shown before
// its output: a new pair, the files added with a key map, info and the lists of the reopened pair, an export
// and the two plots.
class DemoCommand
{
public:
    explicit DemoCommand(CommandRegistrar& registrar);

private:
    ExitStatus Run();
    bool IsEarlierDemo() const;
    ExitStatus RunStep(const std::vector<std::string>& arguments) const;

    Session& session;
    std::string folder = "velmora-demo";
};

} // namespace Velmora::Cli
