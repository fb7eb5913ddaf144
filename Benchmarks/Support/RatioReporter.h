#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace Velmora::Benchmarks
{

// Shows the usual console report and keeps each benchmark's fastest CPU time per iteration, so that a
// program states its figure as a ratio against a baseline measured in the same run: absolute times
// depend on the machine, a ratio far less.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Comparison
    {
        std::string_view baseline;
        std::string_view candidate;
        // The speed-up that the candidate is expected to reach at least.
        double target;
    };

    // Runs the benchmarks selected on the command line, then prints how many times faster the candidate
    // ran than the baseline. The result is that of a benchmark program: 0 unless the arguments are wrong.
    static int Run(int argc, char** argv, const Comparison& comparison);

    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override;

private:
    void PrintRatio(const Comparison& comparison) const;

    std::map<std::string, double, std::less<>> fastestSeconds;
};

} // namespace Velmora::Benchmarks
