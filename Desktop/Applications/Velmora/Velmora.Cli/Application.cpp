/*
 * Runs the program from the process's arguments to its exit status. It gathers the global options,
 * opens a session on the terminal and lets CommandLine run the arguments; an exception that gets
 * this far is reported and turned into a status.
 */
#include "Application.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ErrorReport.h"

namespace Velmora::Cli
{
namespace
{

// The arguments as a shell would take them back: those with spaces or quotes in single quotes.
std::string CommandLineText(int argc, char** argv)
{
    std::string text = "velmora";
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // An empty argument counts as not plain, since without quotes it would vanish from the
        // text.
        const bool isPlain = !argument.empty() && argument.find_first_of(" \t'\"$\\") == std::string::npos;
        text += isPlain ? " " + argument : " '" + argument + "'";
    }
    return text;
}

constexpr const char* AudioBackendVariable = "VELMORA_AUDIO";

} // namespace

int Application::Run(int argc, char** argv)
{
    // Declared outside the try because the catch block still writes to its error stream.
    const Terminal terminal;
    try
    {
        GlobalOptions options;
        options.commandLine = CommandLineText(argc, argv);
        const char* const audioBackend = std::getenv(AudioBackendVariable);
        options.audioBackend = audioBackend != nullptr ? audioBackend : "";
        Session session(terminal, options);
        return static_cast<int>(CommandLine(session).Run(std::vector<std::string>(argv + 1, argv + argc)));
    }
    catch (...)
    {
        return static_cast<int>(ErrorReport::ReportCurrent(terminal.GetErrors()));
    }
}

} // namespace Velmora::Cli
