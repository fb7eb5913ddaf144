#pragma once

#include <string>
#include <vector>

#include "ArgumentReference.h"

namespace Velmora::Cli
{

// One command of the program with its arguments, in the order the parser holds them.
struct CommandReference
{
    std::string name;
    std::string description;
    // The text after the arguments in the command's help.
    std::string footer;
    std::vector<ArgumentReference> options;
    std::vector<ArgumentReference> positionals;
};

} // namespace Velmora::Cli
