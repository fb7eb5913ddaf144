#pragma once

namespace Velmora::Cli
{

// The velmora program: the command line on the process's own terminal.
class Application
{
public:
    int Run(int argc, char** argv);
};

} // namespace Velmora::Cli
