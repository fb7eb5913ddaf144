#pragma once

namespace Velmora::Cli
{

// What the program tells its caller, as scripts test it.
enum class ExitStatus
{
    Success = 0,
    // The library refused or failed, or the command could not do what was asked.
    Failure = 1,
    // The command line itself is wrong.
    UsageError = 2,
    // check found problems.
    ProblemsFound = 3,
};

} // namespace Velmora::Cli
