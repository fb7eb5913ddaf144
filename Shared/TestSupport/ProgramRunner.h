#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport/RunResult.h"

namespace Velmora::TestSupport
{

// A built program, run as a user runs it: in a working folder, with standard input from a file (never a
// terminal, so it asks nothing) and its output and errors caught in files of that folder. It inherits the
// test's environment with the changes set here.
class ProgramRunner
{
public:
    ProgramRunner(std::filesystem::path program, std::filesystem::path workingFolder);

    // An empty value removes the variable.
    void SetEnvironment(const std::string& name, const std::string& value) { environment[name] = value; }

    // A run that goes on beside the test until Finish.
    struct Started
    {
        pid_t processId = -1;
        std::filesystem::path inputPath;
        std::filesystem::path outputPath;
        std::filesystem::path errorsPath;
    };

    RunResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const;
    // Starts the program without waiting for it, so that several run at the same time.
    Started Start(const std::vector<std::string>& arguments, const std::string& input = {}) const;
    // Waits for a started run to end; a run ended by a signal has the status 128 + the signal.
    RunResult Finish(const Started& started) const;

private:
    std::vector<std::string> MakeEnvironment() const;
    [[noreturn]] void RunChild(const std::vector<std::string>& arguments,
                               std::vector<std::string>& environmentText, const Started& started) const;

    std::filesystem::path program;
    std::filesystem::path workingFolder;
    mutable int startedCount = 0;
    std::map<std::string, std::string> environment;
};

} // namespace Velmora::TestSupport
