/*
 * Spawns a program, waits for it and reduces the outcome to one result. Measuring the peak reuses
 * this with GNU time put in front of the command, and takes the figure from a report file, apart
 * from the program's own output.
 */
#include "Support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "TestSupport/TemporaryFolder.h"

extern char** environ;

namespace Velmora::Benchmarks
{
namespace
{

constexpr double BytesPerKiB = 1024.0;
constexpr const char* GnuTime = "/usr/bin/time";

} // namespace

bool ProgramRun::Run(const std::vector<std::string>& arguments)
{
    // posix_spawn wants pointers to writable characters, so they point into this copy, which must
    // not change afterwards. The first word has to be the program's path, as PATH is not searched.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waits only for a child that was started; one ended by a signal counts as failed too.
    return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

double ProgramRun::MeasurePeak(const std::vector<std::string>& arguments)
{
    const TestSupport::TemporaryFolder folder;
    const std::string report = folder.Path("peak.txt").string();
    std::vector<std::string> timed{GnuTime, "--format=%M", "--output=" + report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    // GNU time passes on the exit status of the command, so a failing program is noticed here.
    if (!Run(timed))
    {
        return -1.0;
    }
    std::ifstream peak(report);
    double kibibytes = -1.0;
    return peak >> kibibytes ? kibibytes * BytesPerKiB : -1.0;
}

} // namespace Velmora::Benchmarks
