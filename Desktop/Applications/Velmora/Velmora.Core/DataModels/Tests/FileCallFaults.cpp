/*
 * Stands between the code under test and the C library's file calls. Each __wrap_ function passes
 * its name and path to Fails, which, while armed, counts and records the call and decides whether
 * it fails; the wrapper then returns -1 or goes on to the __real_ function. All of them share one
 * State, which Arm resets and Disarm switches off, handing over the recorded calls. The state has
 * no lock, so calls from several threads at once would race.
 */
#include "FileCallFaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <map>

namespace Velmora::Core::DataModels::Testing
{
namespace
{

struct State
{
    bool armed = false;
    int failingCall = 0;
    int errorNumber = 0;
    bool hardLinks = true;
    FileCallFaults::Fault fault = FileCallFaults::Fault::Fails;
    int callCount = 0;
    std::vector<FileCallFaults::Call> calls;
    // Filled only by opens made while armed; close erases the entry, since the system may give the
    // same descriptor number to a later file.
    std::map<int, std::string> openPaths;
};

State& GetState()
{
    static State state;
    return state;
}

std::string PathOf(int descriptor)
{
    const auto found = GetState().openPaths.find(descriptor);
    return found == GetState().openPaths.end() ? std::string() : found->second;
}

// Counts and records the call; true when it is to fail, with errno set.
bool Fails(const char* function, std::string path)
{
    State& state = GetState();
    if (!state.armed)
    {
        return false;
    }
    ++state.callCount;
    const bool reached = state.failingCall > 0 && state.callCount >= state.failingCall;
    // With failingCall 3, Fails and Kills pick out call 3 alone, while Stops takes call 3 and all
    // later ones.
    const bool failed =
        reached && (state.callCount == state.failingCall || state.fault == FileCallFaults::Fault::Stops);
    // SIGKILL can't be caught, so no destructor or clean-up code runs in the process after this
    // point.
    if (failed && state.fault == FileCallFaults::Fault::Kills)
    {
        ::kill(::getpid(), SIGKILL);
    }
    // The record is made before the real call, so failed tells of an injected failure, not of one
    // from the system.
    state.calls.push_back({function, std::move(path), failed});
    if (failed)
    {
        // Set after the push_back, whose allocation could overwrite errno.
        errno = state.errorNumber;
    }
    return failed;
}

} // namespace

void FileCallFaults::Arm(int failingCall, int errorNumber, bool hardLinks, Fault fault)
{
    State& state = GetState();
    // A fresh State drops the count, records and paths of an earlier run; a descriptor still open
    // from then is recorded with an empty path.
    state = State{};
    state.armed = true;
    state.failingCall = failingCall;
    state.errorNumber = errorNumber;
    state.hardLinks = hardLinks;
    state.fault = fault;
}

std::vector<FileCallFaults::Call> FileCallFaults::Disarm()
{
    State& state = GetState();
    state.armed = false;
    return std::move(state.calls);
}

} // namespace Velmora::Core::DataModels::Testing

// What a failing call returns; errno tells why.
constexpr int Failed = -1;

using Velmora::Core::DataModels::Testing::Fails;
using Velmora::Core::DataModels::Testing::GetState;
using Velmora::Core::DataModels::Testing::PathOf;

// The linker matches these by their plain C names, so they need C linkage.
extern "C"
{
    int __real_open(const char* path, int flags, ...);
    int __real_close(int descriptor);
    int __real_flock(int descriptor, int operation);
    int __real_fstat(int descriptor, struct stat* status);
    int __real_ftruncate(int descriptor, off_t length);
    ssize_t __real_write(int descriptor, const void* buffer, size_t count);
    int __real_fsync(int descriptor);
    int __real_link(const char* existing, const char* created);
    int __real_rename(const char* from, const char* to);
    int __real_unlink(const char* path);

    int __wrap_open(const char* path, int flags, ...)
    {
        mode_t mode = 0;
        // A caller supplies the mode with O_CREAT; reading an argument that was not passed would
        // be undefined behaviour.
        if ((flags & O_CREAT) != 0)
        {
            va_list arguments;
            va_start(arguments, flags);
            mode = static_cast<mode_t>(va_arg(arguments, int));
            va_end(arguments);
        }
        if (Fails("open", path))
        {
            return Failed;
        }
        const int descriptor = __real_open(path, flags, mode);
        if (descriptor >= 0 && GetState().armed)
        {
            GetState().openPaths[descriptor] = path;
        }
        return descriptor;
    }

    // Linux releases the descriptor even when close fails, so a failing close closes it all the same.
    int __wrap_close(int descriptor)
    {
        // The path is looked up before the erase, or the record would lose it.
        const bool fails = Fails("close", PathOf(descriptor));
        GetState().openPaths.erase(descriptor);
        const int result = __real_close(descriptor);
        return fails ? Failed : result;
    }

    int __wrap_flock(int descriptor, int operation)
    {
        return Fails("flock", PathOf(descriptor)) ? Failed : __real_flock(descriptor, operation);
    }

    int __wrap_fstat(int descriptor, struct stat* status)
    {
        return Fails("fstat", PathOf(descriptor)) ? Failed : __real_fstat(descriptor, status);
    }

    int __wrap_ftruncate(int descriptor, off_t length)
    {
        return Fails("ftruncate", PathOf(descriptor)) ? Failed : __real_ftruncate(descriptor, length);
    }

    ssize_t __wrap_write(int descriptor, const void* buffer, size_t count)
    {
        return Fails("write", PathOf(descriptor)) ? Failed : __real_write(descriptor, buffer, count);
    }

    int __wrap_fsync(int descriptor)
    {
        return Fails("fsync", PathOf(descriptor)) ? Failed : __real_fsync(descriptor);
    }

    int __wrap_link(const char* existing, const char* created)
    {
        if (Fails("link", std::string(existing) + " -> " + created))
        {
            return Failed;
        }
        // This comes after Fails, so a link refused here still counts and is recorded with failed
        // false.
        if (GetState().armed && !GetState().hardLinks)
        {
            errno = EPERM;
            return Failed;
        }
        return __real_link(existing, created);
    }

    int __wrap_rename(const char* from, const char* to)
    {
        return Fails("rename", std::string(from) + " -> " + to) ? Failed : __real_rename(from, to);
    }

    int __wrap_unlink(const char* path)
    {
        return Fails("unlink", path) ? Failed : __real_unlink(path);
    }
}
