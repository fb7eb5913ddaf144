#pragma once

#include <string>
#include <vector>

namespace Velmora::Core::DataModels::Testing
{

// A test double at the edge of the C library: while armed, it counts the file calls that the library makes
// (the test program is linked with --wrap for each of them, so only the statically linked code meets these
// wrappers) and makes the chosen one fail, so that a test can break a save at every one of its steps. It
// also records the calls, with the path each concerns, to show in which order the save made them.
//
// Thread: one test thread at a time; armed only around the call under test.
class FileCallFaults
{
public:
    struct Call
    {
        std::string function;
        // The path of a path call, the path opened for a descriptor call ("" when it was opened unarmed),
        // "FROM -> TO" for a rename or a link.
        std::string path;
        bool failed = false;
    };

    // What happens at the chosen call.
    enum class Fault
    {
        // It fails; the calls after it go through.
        Fails,
        // It and every call after it fail, as if the process had stopped there: nothing more reaches the
        // files, not even the clean-up after the failure.
        Stops,
        // The process is killed (SIGKILL) before the call is made.
        Kills,
    };

    // From now on the call with this number (1 for the first) meets the fault, failing with the error
    // number, and every link fails with EPERM when the filesystem is to have no hard links; 0 makes no
    // call fail.
    static void Arm(int failingCall, int errorNumber, bool hardLinks = true, Fault fault = Fault::Fails);
    // Stops counting and returns the calls made since Arm.
    static std::vector<Call> Disarm();
};

} // namespace Velmora::Core::DataModels::Testing
