/*
 * Runs a command through the shell and gathers its standard output until end of file, in pieces of
 * at most 255 characters.
 */
#include "TestSupport/CommandOutput.h"

#include <cstdio>

namespace Velmora::TestSupport
{

std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        {
            output += buffer;
        }
        ::pclose(pipe);
    }
    return output;
}

} // namespace Velmora::TestSupport
