#pragma once

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace Velmora::Benchmarks
{

// Shows the usual console report and keeps each benchmark's best run, so that a program states its
// figures against a baseline measured in the same run: absolute times depend on the machine, a ratio
// far less. Each figure is one line after the table that ends in "met", "NOT MET" or "reported".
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

    // Which time of a run counts: CPU time for work that computes, wall-clock (or manual) time for
    // work that waits for files or for other processes.
    enum class Clock
    {
        Cpu,
        Real,
    };

    enum class Bound
    {
        AtLeast,
        AtMost,
        // Reported without a target.
        None,
    };

    // A ratio of two benchmarks' times, or one benchmark's own value: a counter, or its time per
    // iteration in milliseconds when no counter is named.
    struct Figure
    {
        std::string candidate;
        std::string baseline;
        std::string counter;
        Bound bound = Bound::None;
        double target = 0.0;
        Clock clock = Clock::Cpu;
    };

    // baseline time / candidate time, at least the target.
    static Figure SpeedUp(std::string baseline, std::string candidate, double atLeast,
                          Clock clock = Clock::Cpu);
    // candidate time / baseline time, at most the target (Bound::None: reported only).
    static Figure Slowdown(std::string baseline, std::string candidate, Bound bound, double atMost,
                           Clock clock = Clock::Cpu);
    // The candidate's counter, or its time per iteration in milliseconds when counter is empty.
    static Figure Value(std::string candidate, std::string counter, Bound bound, double target,
                        Clock clock = Clock::Cpu);

    // Runs the benchmarks selected on the command line, then prints how many times faster the candidate
    // ran than the baseline. The result is that of a benchmark program: 0 unless the arguments are wrong.
    static int Run(int argc, char** argv, const Comparison& comparison);
    // The same with any number of figures, printed in their order.
    static int Run(int argc, char** argv, const std::vector<Figure>& figures);

    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override;

private:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    // The best of a benchmark's runs: the lowest times, and the lowest and highest value of each counter.
    struct Best
    {
        double cpuSeconds = std::numeric_limits<double>::infinity();
        double realSeconds = std::numeric_limits<double>::infinity();
        std::map<std::string, std::pair<double, double>, std::less<>> counters;
    };

    const Best* Find(const std::string& name) const;
    static double Seconds(const Best& best, Clock clock);
    void PrintFigure(const Figure& figure) const;
    void PrintRatio(const Figure& figure, const Best& candidate, const Best& baseline) const;
    static void PrintValue(const Figure& figure, const Best& candidate);

    std::map<std::string, Best, std::less<>> bests;
};

// The two choices of a figure, as the programs' main functions name them.
using Bound = RatioReporter::Bound;
using Clock = RatioReporter::Clock;

} // namespace Velmora::Benchmarks

// The main function of a program whose figures need nothing but its registered benchmarks: runs them and
// states the figures given, which name the benchmarks' names (RatioReporter, Bound, Clock) unqualified.
#define VELMORA_BENCHMARK_MAIN(...)                                                                          \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        using namespace Velmora::Benchmarks;                                                                 \
        return RatioReporter::Run(argc, argv, {__VA_ARGS__});                                                \
    }
