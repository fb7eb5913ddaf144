#pragma once

#include <string>

namespace Velmora::Cli
{

// The options that every command shares.
struct GlobalOptions
{
    // Print data as one JSON document.
    bool json = false;
    // No progress line.
    bool quiet = false;
    // Answer every question yes without asking.
    bool yes = false;
    // Save over a pair that was read with repairs; --yes does not, as the repairs would become the only copy.
    bool repair = false;
    // The program's command line as typed, which the save history records with each save.
    std::string commandLine;
    // The audio backend that VELMORA_AUDIO names: "virtual" for two endpoints in memory, ALSA otherwise.
    std::string audioBackend;
};

} // namespace Velmora::Cli
