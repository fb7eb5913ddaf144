/*
 * Runs a program in a child process and collects its result through files. Start writes the input
 * file, forks and returns; the child enters the working folder, ties its standard streams to the
 * run's files and becomes the program. Finish waits for it, reads what it wrote and removes the
 * files. Each Start needs one Finish, which also reaps the process.
 */
#include "TestSupport/ProgramRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport/FileBytes.h"

extern char** environ;

namespace Velmora::TestSupport
{
namespace
{

// Called only in the child, where a failure leaves by _exit, so that the test's exit handlers and
// copied stdio buffers do not run or flush twice.
void Redirect(const std::filesystem::path& path, int flags, int target)
{
    const int descriptor = ::open(path.c_str(), flags, 0644);
    if (descriptor < 0 || ::dup2(descriptor, target) < 0)
    {
        ::_exit(126);
    }
    ::close(descriptor);
}

// A run killed before it redirected its output wrote no file.
std::string ReadWritten(const std::filesystem::path& path)
{
    return std::filesystem::exists(path) ? ReadText(path) : std::string();
}

// The pointers lead into the strings themselves, which must outlive them unchanged; execve needs
// the null at the end.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
    {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramRunner::ProgramRunner(std::filesystem::path program, std::filesystem::path workingFolder)
    : program(std::move(program)), workingFolder(std::move(workingFolder))
{
}

RunResult ProgramRunner::Run(const std::vector<std::string>& arguments, const std::string& input) const
{
    return Finish(Start(arguments, input));
}

ProgramRunner::Started ProgramRunner::Start(const std::vector<std::string>& arguments,
                                            const std::string& input) const
{
    // The count keeps overlapping runs of one runner apart: .velmora-test-0-input, then
    // .velmora-test-1-input. It starts at 0 in each runner, so runners active together need
    // different folders.
    const std::string prefix = ".velmora-test-" + std::to_string(startedCount++);
    Started started{-1, workingFolder / (prefix + "-input"), workingFolder / (prefix + "-output"),
                    workingFolder / (prefix + "-errors")};
    WriteText(started.inputPath, input);
    std::vector<std::string> environmentText = MakeEnvironment();
    started.processId = ::fork();
    if (started.processId == 0)
    {
        RunChild(arguments, environmentText, started);
    }
    return started;
}

RunResult ProgramRunner::Finish(const Started& started) const
{
    int status = 0;
    ::waitpid(started.processId, &status, 0);
    RunResult result;
    // A run ended by signal 9 gives 137. The child itself exits with 126 when its set-up fails and
    // 127 when the program cannot be executed.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadWritten(started.outputPath);
    result.errors = ReadWritten(started.errorsPath);
    std::filesystem::remove(started.inputPath);
    std::filesystem::remove(started.outputPath);
    std::filesystem::remove(started.errorsPath);
    return result;
}

std::vector<std::string> ProgramRunner::MakeEnvironment() const
{
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        const auto equals = text.find('=');
        // Only the first equals sign splits, so A=b=c gives A the value b=c; an entry without one
        // becomes a name with an empty value.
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

void ProgramRunner::RunChild(const std::vector<std::string>& arguments,
                             std::vector<std::string>& environmentText, const Started& started) const
{
    // The files are opened after this change of folder, so workingFolder must be absolute; a
    // relative program path is resolved from there too.
    if (::chdir(workingFolder.c_str()) != 0)
    {
        ::_exit(126);
    }
    Redirect(started.inputPath, O_RDONLY, STDIN_FILENO);
    Redirect(started.outputPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    Redirect(started.errorsPath, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    std::vector<std::string> argumentText{program.string()};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = PointersTo(argumentText);
    std::vector<char*> envp = PointersTo(environmentText);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

} // namespace Velmora::TestSupport
