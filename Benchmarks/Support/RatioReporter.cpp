#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace Velmora::Benchmarks
{

int RatioReporter::Run(int argc, char** argv, const Comparison& comparison)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio(comparison);
    return 0;
}

void RatioReporter::ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const benchmark::BenchmarkReporter::Run& run : runs)
    {
        if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.iterations == 0)
        {
            continue;
        }
        const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto [entry, added] = fastestSeconds.try_emplace(run.benchmark_name(), seconds);
        entry->second = std::min(entry->second, seconds);
    }
}

void RatioReporter::PrintRatio(const Comparison& comparison) const
{
    const auto baseline = fastestSeconds.find(comparison.baseline);
    const auto candidate = fastestSeconds.find(comparison.candidate);
    if (baseline == fastestSeconds.end() || candidate == fastestSeconds.end() || candidate->second <= 0.0)
    {
        std::printf("No ratio: %.*s and %.*s did not both run.\n",
                    static_cast<int>(comparison.baseline.size()), comparison.baseline.data(),
                    static_cast<int>(comparison.candidate.size()), comparison.candidate.data());
        return;
    }
    const double ratio = baseline->second / candidate->second;
    std::printf("%s is %.2fx as fast as %s (target: at least %.1fx): %s\n", candidate->first.c_str(), ratio,
                baseline->first.c_str(), comparison.target, ratio >= comparison.target ? "met" : "NOT MET");
}

} // namespace Velmora::Benchmarks
