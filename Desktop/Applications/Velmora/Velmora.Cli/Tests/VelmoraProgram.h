/*
 * Runs the built program as a child process and hands back its exit status, output and errors as a
 * RunResult. Start writes the input file, forks and returns at once; the child redirects its three
 * standard streams to files and replaces itself with the program; Finish waits, reads the files
 * and removes them. Run joins the two steps. Each Started must be finished exactly once, since
 * Finish both reaps the process and deletes its files.
 */
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable itself.
extern char** environ;

namespace Velmora::Cli::Testing
{

struct RunResult
{
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

// A file that cannot be opened gives an empty string, so a child that ended before creating its
// output file reads as having printed nothing.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a child opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// The built velmora program, run as a user runs it: in a working folder, with standard input from a file
// (never a terminal, so it asks nothing) and its output and errors caught in files. The virtual audio devices
// keep it off the sound card unless a test chooses otherwise.
class VelmoraProgram
{
public:
    explicit VelmoraProgram(std::filesystem::path workingFolder) : workingFolder(std::move(workingFolder))
    {
        environment["VELMORA_AUDIO"] = "virtual";
    }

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

    RunResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const
    {
        return Finish(Start(arguments, input));
    }

    // Starts the program without waiting for it, so that several run at the same time.
    Started Start(const std::vector<std::string>& arguments, const std::string& input = {}) const
    {
        // The counter keeps runs of one object apart when they overlap. It starts at 0 in every
        // object, so two objects must not have runs going in the same folder at once.
        const std::string prefix = ".velmora-test-" + std::to_string(startedCount++);
        Started started{-1, workingFolder / (prefix + "-input"), workingFolder / (prefix + "-output"),
                        workingFolder / (prefix + "-errors")};
        WriteFile(started.inputPath, input);
        std::vector<std::string> environmentText = MakeEnvironment();
        started.processId = ::fork();
        if (started.processId == 0)
        {
            // Does not return: the child either becomes the program or exits, so only the parent
            // reaches the return below.
            RunChild(arguments, environmentText, started.inputPath, started.outputPath, started.errorsPath);
        }
        return started;
    }

    // Waits for a started run to end; a run ended by a signal has the status 128 + the signal.
    RunResult Finish(const Started& started) const
    {
        int status = 0;
        ::waitpid(started.processId, &status, 0);
        RunResult result;
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // The files are read only after waitpid, when the child can write no more to them.
        result.output = ReadFile(started.outputPath);
        result.errors = ReadFile(started.errorsPath);
        std::filesystem::remove(started.inputPath);
        std::filesystem::remove(started.outputPath);
        std::filesystem::remove(started.errorsPath);
        return result;
    }

private:
    // Lays the variables set on this object over those of the test process. The map keeps one
    // entry per name, so a variable set here replaces the inherited one instead of standing beside
    // it.
    std::vector<std::string> MakeEnvironment() const
    {
        std::map<std::string, std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            const std::string text = *variable;
            const auto equals = text.find('=');
            // An entry without an equals sign is kept whole as a name with an empty value.
            variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
        }
        for (const auto& [name, value] : environment)
        {
            if (value.empty())
            {
                variables.erase(name);
            }
            else
            {
                variables[name] = value;
            }
        }
        std::vector<std::string> text;
        for (const auto& [name, value] : variables)
        {
            text.push_back(name + "=" + value);
        }
        return text;
    }

    // Runs in the child after the fork. Failures leave through _exit, which skips the exit
    // handlers and stream buffers copied from the test process. Status 126 means that the folder
    // or a redirection failed, 127 that the program could not be executed.
    [[noreturn]] void RunChild(const std::vector<std::string>& arguments,
                               std::vector<std::string>& environmentText,
                               const std::filesystem::path& inputPath,
                               const std::filesystem::path& outputPath,
                               const std::filesystem::path& errorsPath) const
    {
        // The redirections below open their paths after this change of folder, so workingFolder
        // has to be an absolute path.
        if (::chdir(workingFolder.c_str()) != 0)
        {
            ::_exit(126);
        }
        Redirect(inputPath, O_RDONLY, STDIN_FILENO);
        Redirect(outputPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        Redirect(errorsPath, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        // By convention the first argument is the program itself; the test's arguments follow it.
        std::vector<std::string> argumentText{VELMORA_PROGRAM};
        argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : argumentText)
        {
            argv.push_back(argument.data());
        }
        // execve finds the end of both lists by a null pointer. The pointers lead into
        // argumentText and environmentText, which must not change from here on.
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& variable : environmentText)
        {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        ::execve(VELMORA_PROGRAM, argv.data(), envp.data());
        ::_exit(127);
    }

    static void Redirect(const std::filesystem::path& path, int flags, int target)
    {
        const int descriptor = ::open(path.c_str(), flags, 0644);
        if (descriptor < 0 || ::dup2(descriptor, target) < 0)
        {
            ::_exit(126);
        }
        ::close(descriptor);
    }

    std::filesystem::path workingFolder;
    // Mutable because Start is const but must still give every run a new number.
    mutable int startedCount = 0;
    std::map<std::string, std::string> environment;
};

} // namespace Velmora::Cli::Testing
