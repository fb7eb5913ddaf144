/*
 * Runs the registered benchmarks, folds their runs into one best result per benchmark name, and
 * afterwards prints a line for each figure from these results. The figures can only be printed
 * once the library has run the benchmarks, since its calls to ReportRuns are what fills the
 * results. A figure whose benchmark has no result gets a line saying so, and a missed target
 * changes the printed verdict but not the exit code.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace Velmora::Benchmarks
{
namespace
{

constexpr double MillisecondsPerSecond = 1000.0;

// Both bounds include the target itself. Verdict deals with Bound::None before it calls this.
bool IsMet(RatioReporter::Bound bound, double value, double target)
{
    return bound == RatioReporter::Bound::AtLeast ? value >= target : value <= target;
}

// "(target: at most 1.3x): met", or "(no target): reported".
std::string Verdict(RatioReporter::Bound bound, double value, double target, const char* unit)
{
    if (bound == RatioReporter::Bound::None)
    {
        return "(no target): reported";
    }
    char text[96];
    std::snprintf(text, sizeof(text), "(target: %s %g%s): %s",
                  bound == RatioReporter::Bound::AtLeast ? "at least" : "at most", target, unit,
                  IsMet(bound, value, target) ? "met" : "NOT MET");
    return text;
}

} // namespace

RatioReporter::Figure RatioReporter::SpeedUp(std::string baseline, std::string candidate, double atLeast,
                                             Clock clock)
{
    // Filled in the order of Figure's members, candidate first, which is the reverse of the
    // parameters.
    return {std::move(candidate), std::move(baseline), {}, Bound::AtLeast, atLeast, clock};
}

// The bound should be AtMost or None: PrintRatio picks the direction of the ratio by it, and
// AtLeast would print a speed-up.
RatioReporter::Figure RatioReporter::Slowdown(std::string baseline, std::string candidate, Bound bound,
                                              double atMost, Clock clock)
{
    return {std::move(candidate), std::move(baseline), {}, bound, atMost, clock};
}

RatioReporter::Figure RatioReporter::Value(std::string candidate, std::string counter, Bound bound,
                                           double target, Clock clock)
{
    // The empty baseline is what marks the figure as a value instead of a ratio.
    return {std::move(candidate), {}, std::move(counter), bound, target, clock};
}

int RatioReporter::Run(int argc, char** argv, const Comparison& comparison)
{
    return Run(
        argc, argv,
        {SpeedUp(std::string(comparison.baseline), std::string(comparison.candidate), comparison.target)});
}

int RatioReporter::Run(int argc, char** argv, const std::vector<Figure>& figures)
{
    // Initialize takes the library's own flags out of argc and argv, so whatever is left after the
    // program's name is unrecognized and ends the program before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    // Colours only on a terminal, so that a log holds plain lines.
    RatioReporter reporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Figure& figure : figures)
    {
        reporter.PrintFigure(figure);
    }
    return 0;
}

void RatioReporter::ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const benchmark::BenchmarkReporter::Run& run : runs)
    {
        // Only measured repetitions count. Aggregates such as the mean or the standard deviation
        // arrive as runs too, and a small deviation would otherwise pass for the best time.
        if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.iterations == 0 ||
            run.error_occurred)
        {
            continue;
        }
        // The adjusted times are per iteration in the run's own unit, and dividing by the
        // multiplier turns them into seconds: 250 ms / 1000 is 0.25 s.
        const double multiplier = benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Figures name a benchmark by its function and arguments, without the clock's suffix.
        const benchmark::BenchmarkName& name = run.run_name;
        Best& best = bests[name.args.empty() ? name.function_name : name.function_name + "/" + name.args];
        // A new entry starts at infinity, so its first run replaces it. The two times are
        // minimised separately and may come from different runs.
        best.cpuSeconds = std::min(best.cpuSeconds, run.GetAdjustedCPUTime() / multiplier);
        best.realSeconds = std::min(best.realSeconds, run.GetAdjustedRealTime() / multiplier);
        for (const auto& [counterName, counter] : run.counters)
        {
            // The first value of a counter becomes both its lowest and its highest; later ones
            // leave the entry in place and the next statement widens it. Values 5, 3 and 8 end as
            // 3 and 8.
            const auto [entry, added] = best.counters.try_emplace(counterName, counter.value, counter.value);
            entry->second = {std::min(entry->second.first, counter.value),
                             std::max(entry->second.second, counter.value)};
        }
    }
}

// Null when the benchmark has no counted run, for example because the command line's filter left
// it out. The pointer refers into the map.
const RatioReporter::Best* RatioReporter::Find(const std::string& name) const
{
    const auto found = bests.find(name);
    return found == bests.end() ? nullptr : &found->second;
}

double RatioReporter::Seconds(const Best& best, Clock clock)
{
    return clock == Clock::Cpu ? best.cpuSeconds : best.realSeconds;
}

void RatioReporter::PrintFigure(const Figure& figure) const
{
    const Best* candidate = Find(figure.candidate);
    // Without a baseline the candidate stands in for it, so that one null check serves both kinds
    // of figure.
    const Best* baseline = figure.baseline.empty() ? candidate : Find(figure.baseline);
    if (candidate == nullptr || baseline == nullptr)
    {
        std::printf("No figure: %s%s%s did not run.\n", figure.candidate.c_str(),
                    figure.baseline.empty() ? "" : " or ", figure.baseline.c_str());
        return;
    }
    if (figure.baseline.empty())
    {
        PrintValue(figure, *candidate);
    }
    else
    {
        PrintRatio(figure, *candidate, *baseline);
    }
}

void RatioReporter::PrintRatio(const Figure& figure, const Best& candidate, const Best& baseline) const
{
    const double candidateSeconds = Seconds(candidate, figure.clock);
    const double baselineSeconds = Seconds(baseline, figure.clock);
    // The bound decides which way round the ratio goes. With a baseline of 2 s and a candidate of
    // 0.5 s, AtLeast prints 4.00x as fast, while the others print 0.25x the time.
    if (figure.bound == Bound::AtLeast)
    {
        const double ratio = baselineSeconds / candidateSeconds;
        std::printf("%s is %.2fx as fast as %s %s\n", figure.candidate.c_str(), ratio,
                    figure.baseline.c_str(), Verdict(figure.bound, ratio, figure.target, "x").c_str());
        return;
    }
    const double ratio = candidateSeconds / baselineSeconds;
    std::printf("%s takes %.2fx the time of %s %s\n", figure.candidate.c_str(), ratio,
                figure.baseline.c_str(), Verdict(figure.bound, ratio, figure.target, "x").c_str());
}

void RatioReporter::PrintValue(const Figure& figure, const Best& candidate)
{
    if (figure.counter.empty())
    {
        const double milliseconds = Seconds(candidate, figure.clock) * MillisecondsPerSecond;
        std::printf("%s: %.4f ms per iteration %s\n", figure.candidate.c_str(), milliseconds,
                    Verdict(figure.bound, milliseconds, figure.target, " ms").c_str());
        return;
    }
    const auto found = candidate.counters.find(figure.counter);
    // The counter is looked up by the name the benchmark gave it, so a misspelt one ends here with
    // a message instead of a value.
    if (found == candidate.counters.end())
    {
        std::printf("No figure: %s has no counter %s.\n", figure.candidate.c_str(), figure.counter.c_str());
        return;
    }
    // The best run: the highest value where more is better, the lowest otherwise.
    const double value = figure.bound == Bound::AtLeast ? found->second.second : found->second.first;
    std::printf("%s: %s = %.4g %s\n", figure.candidate.c_str(), figure.counter.c_str(), value,
                Verdict(figure.bound, value, figure.target, "").c_str());
}

} // namespace Velmora::Benchmarks
