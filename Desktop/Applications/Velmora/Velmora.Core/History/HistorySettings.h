#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Velmora::Core::History
{

// Where the save history lives and how much of it is kept. The history follows the XDG base directory
// rules: it is state, in $XDG_STATE_HOME/velmora (by default ~/.local/state/velmora), and its limits may be
// set in $XDG_CONFIG_HOME/velmora/history.conf (by default ~/.config/velmora/history.conf), in lines
// "generations = 10" and "budget = 256M", or by VELMORA_HISTORY_GENERATIONS and VELMORA_HISTORY_BUDGET,
// which win over the file. A budget is bytes, or a number with K, M or G (powers of 1024).
class HistorySettings
{
public:
    static constexpr int DefaultGenerations = 10;
    static constexpr std::uint64_t DefaultBudget = std::uint64_t{256} << 20;

    using Environment = std::map<std::string, std::string>;

    HistorySettings(std::filesystem::path stateFolder, int generations, std::uint64_t budget);

    // The settings from the variables given (absent ones count as unset) and the configuration file they
    // point to; a value that is not a number is refused with its name.
    static HistorySettings From(const Environment& environment);
    // The same from the process's environment.
    static HistorySettings FromEnvironment();

    const std::filesystem::path& GetStateFolder() const { return stateFolder; }
    // The most generations kept of each pair; 0 turns the history off.
    int GetGenerations() const { return generations; }
    // The most bytes that the kept contents of one pair's history take; the newest generation is kept
    // whatever its size.
    std::uint64_t GetBudget() const { return budget; }
    bool IsEnabled() const { return generations > 0; }

private:
    std::filesystem::path stateFolder;
    int generations;
    std::uint64_t budget;
};

} // namespace Velmora::Core::History
