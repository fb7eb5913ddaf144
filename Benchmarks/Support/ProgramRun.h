#pragma once

#include <string>
#include <vector>

namespace Velmora::Benchmarks
{

// Runs another program, as the benchmarks of whole commands need, with its standard output thrown away and
// the environment of this process.
class ProgramRun
{
public:
    ProgramRun() = delete;

    // True when the program ran and exited with 0.
    static bool Run(const std::vector<std::string>& arguments);
    // The peak resident size of the program run with the arguments, in bytes, or -1 when it failed. GNU time
    // runs it and reports its peak: the kernel gives a program started from this process the peak of this
    // process's memory, which it shared until it started, whenever that peak is the larger one.
    static double MeasurePeak(const std::vector<std::string>& arguments);
};

} // namespace Velmora::Benchmarks
