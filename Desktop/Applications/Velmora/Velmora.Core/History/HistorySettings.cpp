/*
 * Works out where the history is stored and how much it may keep. FromEnvironment turns the
 * process environment into a map and From does the rest, so From depends only on the map it is
 * given and the configuration file that map leads to. Defaults give way to the configuration file,
 * and the file to the environment variables. A malformed amount throws std::invalid_argument, with
 * a message naming the variable or the file and key it came from.
 */
#include "History/HistorySettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>

extern char** environ;

namespace Velmora::Core::History
{
namespace
{

namespace fs = std::filesystem;

// A variable that is not set and one that is set but empty look the same to the callers.
std::string Lookup(const HistorySettings::Environment& environment, const std::string& name)
{
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
}

// An XDG base folder: the variable when it holds an absolute path (the rules say to ignore a relative
// one), else the default under the home folder.
fs::path BaseFolder(const HistorySettings::Environment& environment, const std::string& variable,
                    const fs::path& underHome)
{
    const fs::path value = Lookup(environment, variable);
    // An empty path is not absolute, so a missing variable also leads to the default.
    if (value.is_absolute())
    {
        return value;
    }
    return fs::path(Lookup(environment, "HOME")) / underHome;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
    {
        return {};
    }
    // At least one other character was found above, so the search from the end succeeds too.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::uint64_t ParseAmount(const std::string& name, const std::string& text, bool allowsUnit)
{
    std::size_t used = 0;
    std::uint64_t value = 0;
    try
    {
        // std::stoull would skip leading blanks and accept a sign, even turning "-1" into a huge
        // number, so the text must start with a digit.
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        {
            throw std::invalid_argument(text);
        }
        value = std::stoull(text, &used);
    }
    catch (const std::logic_error&)
    {
        throw std::invalid_argument(name + ": \"" + text + "\" is not a number");
    }
    const std::string unit = text.substr(used);
    static constexpr std::string_view Units = "KMG";
    // Just one letter in either case counts as a unit: "20m" passes, "20MB" does not, and neither
    // does "5K" where no unit is allowed.
    const auto shift = unit.size() == 1 && allowsUnit ? Units.find(static_cast<char>(std::toupper(unit[0])))
                                                      : std::string_view::npos;
    if (!unit.empty() && shift == std::string_view::npos)
    {
        throw std::invalid_argument(name + ": \"" + text + "\" is not a number" +
                                    (allowsUnit ? " of bytes (K, M or G may follow)" : ""));
    }
    // For "20M" the unit is at index 1 of Units, so 20 is shifted left by 20 bits, giving
    // 20971520.
    return unit.empty() ? value : value << (10 * (shift + 1));
}

// The "name = value" lines of the configuration file; "#" starts a comment.
std::map<std::string, std::string> ReadConfiguration(const fs::path& path)
{
    std::map<std::string, std::string> values;
    // A file that cannot be opened yields no lines, so a missing configuration simply means no
    // values.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        line = line.substr(0, line.find('#'));
        const auto equals = line.find('=');
        if (equals != std::string::npos)
        {
            // For "budget = 20M # note" this stores "20M" under "budget"; a later line with the
            // same name replaces it.
            values[Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
        }
    }
    return values;
}

} // namespace

HistorySettings::HistorySettings(fs::path stateFolder, int generations, std::uint64_t budget)
    : stateFolder(std::move(stateFolder)), generations(generations), budget(budget)
{
}

HistorySettings HistorySettings::From(const Environment& environment)
{
    const fs::path configuration =
        BaseFolder(environment, "XDG_CONFIG_HOME", ".config") / "velmora" / "history.conf";
    std::map<std::string, std::string> values = ReadConfiguration(configuration);
    const std::string file = configuration.string() + ": ";
    std::string generationsName = file + "generations";
    std::string budgetName = file + "budget";
    // The name changes along with the value, so that an error message points to the place the
    // value really came from.
    if (const std::string value = Lookup(environment, "VELMORA_HISTORY_GENERATIONS"); !value.empty())
    {
        values["generations"] = value;
        generationsName = "VELMORA_HISTORY_GENERATIONS";
    }
    if (const std::string value = Lookup(environment, "VELMORA_HISTORY_BUDGET"); !value.empty())
    {
        values["budget"] = value;
        budgetName = "VELMORA_HISTORY_BUDGET";
    }
    // A key present in the file with nothing after the equals sign is still parsed and rejected,
    // unlike an empty environment variable, which is ignored.
    const std::uint64_t generations = values.contains("generations")
                                          ? ParseAmount(generationsName, values["generations"], false)
                                          : DefaultGenerations;
    const std::uint64_t budget =
        values.contains("budget") ? ParseAmount(budgetName, values["budget"], true) : DefaultBudget;
    // Checked while the value is still 64 bits wide, before the cast to int below could change it.
    if (generations > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    {
        throw std::invalid_argument(generationsName + ": " + values["generations"] + " is too many");
    }
    return HistorySettings(BaseFolder(environment, "XDG_STATE_HOME", ".local/state") / "velmora",
                           static_cast<int>(generations), budget);
}

HistorySettings HistorySettings::FromEnvironment()
{
    Environment environment;
    // The environ array ends with a null pointer.
    for (char** variable = environ; *variable; ++variable)
    {
        const std::string text = *variable;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
        {
            // Split at the first equals sign, so the value may contain more of them: "A=b=c" gives
            // "b=c" for "A".
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return From(environment);
}

} // namespace Velmora::Core::History
