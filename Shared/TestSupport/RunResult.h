#pragma once

#include <string>

namespace Velmora::TestSupport
{

// How a run of a program ended and what it wrote.
struct RunResult
{
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

} // namespace Velmora::TestSupport
