#pragma once

namespace Velmora::Cli
{

// What one line of the shell tells the shell's loop.
struct ShellState
{
    bool isQuitRequested = false;
};

} // namespace Velmora::Cli
