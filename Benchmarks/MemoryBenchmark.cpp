// Peak memory on the full pair. "velmora info" as a whole process, against the 16 MiB of sample data:
// target at most 16 MiB + 8 MiB, 1.5 times the data. Opening the pair and selecting its longest sample,
// as a shell does it through the main window view model, and through the data model alone: the memory
// added at the peak, against the data and the decoded cache of that sample (4 bytes a point), target
// at most 1.2 times. Each measurement runs in a process of its own, so that its peak is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/ImageFixture.h"
#include "Support/ProgramRun.h"
#include "Support/RatioReporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Benchmarks
{
namespace
{

constexpr double BytesPerMiB = 1024.0 * 1024.0;
constexpr double BytesPerKiB = 1024.0;
constexpr double DecodedBytesPerPoint = 4.0;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
double ReadStatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind(field + ":", 0) == 0)
        {
            return std::stod(line.substr(field.size() + 1)) * BytesPerKiB;
        }
    }
    return -1.0;
}

// Makes the peak resident size start again from the current one.
bool ResetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// The work gets a function to call once it is set up; from there, the memory added at the peak counts.
// Runs in a child process and returns that memory in bytes, or a negative value when it failed.
double MeasureAddedPeak(const std::function<bool(const std::function<void()>&)>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
    {
        return -1.0;
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(channel[0]);
        double start = -1.0;
        double added = -1.0;
        try
        {
            const auto begin = [&start] { start = ResetPeak() ? ReadStatusBytes("VmRSS") : -1.0; };
            if (work(begin) && start >= 0.0)
            {
                added = ReadStatusBytes("VmHWM") - start;
            }
        }
        catch (...)
        {
            added = -1.0;
        }
        const bool sent = ::write(channel[1], &added, sizeof(added)) == static_cast<ssize_t>(sizeof(added));
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    double added = -1.0;
    if (child < 0 || ::read(channel[0], &added, sizeof(added)) != static_cast<ssize_t>(sizeof(added)))
    {
        added = -1.0;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return added;
}

// Sets the counters of the worst of the iterations' peaks against the budget's base.
template <class Measure>
void ReportPeak(benchmark::State& state, double base, const char* ratioName, Measure measure)
{
    double worst = 0.0;
    for (auto _ : state)
    {
        const double peak = measure();
        if (peak < 0.0)
        {
            state.SkipWithError("the measured process failed");
            return;
        }
        worst = std::max(worst, peak);
    }
    state.counters["PeakMiB"] = worst / BytesPerMiB;
    state.counters[ratioName] = worst / base;
}

double GetLongSampleDataAndCacheBytes()
{
    return static_cast<double>(SampleImage::SampleDataSize) +
           DecodedBytesPerPoint * ImageFixture::LongSampleLength;
}

void VelmoraInfo(benchmark::State& state)
{
    const std::string folder = ImageFixture::GetFullPairFolder().Path().string();
    ReportPeak(state, static_cast<double>(SampleImage::SampleDataSize), "TimesSampleData",
               [&folder] {
                   return ProgramRun::MeasurePeak({VELMORA_PROGRAM, "info", folder});
               });
}

// The folder of the full pair, the long sample's id and the function to call once set up; true when done.
using OpeningWork = std::function<bool(const stdext::tstring&, int, const std::function<void()>&)>;

// Opening the full pair and selecting its long sample, in a process of its own, against the data and
// that sample's decoded cache.
void ReportOpeningPeak(benchmark::State& state, const OpeningWork& open)
{
    const stdext::tstring folder = ImageFixture::GetFullPairFolder().WidePath();
    const int longSampleId = ImageFixture::GetLongSampleId(ImageFixture::Shape{});
    ReportPeak(state, GetLongSampleDataAndCacheBytes(), "TimesDataAndCache",
               [&]
               {
                   return MeasureAddedPeak([&](const std::function<void()>& begin)
                                           { return open(folder, longSampleId, begin); });
               });
}

// As a shell does it: the open command, its folder request answered, then the sample row selected.
bool OpenThroughViewModel(const stdext::tstring& folder, int sampleId, const std::function<void()>& begin)
{
    MainWindowViewModel viewModel(Orbilex::Multimedia::AudioBackend::Virtual());
    viewModel.GetShowFolderBrowserDialogRequest().Raised().Subscribe(
        [&folder](auto& context)
        {
            context.SetSelectedPath(folder);
            context.SetConfirmed(true);
        });
    begin();
    viewModel.GetOpenCommand().Execute({});
    if (viewModel.GetSamples().GetCount() <= sampleId)
    {
        return false;
    }
    viewModel.SetSelectedSample(viewModel.GetSamples()[sampleId]);
    return true;
}

bool LoadAndDecode(const stdext::tstring& folder, int sampleId, const std::function<void()>& begin)
{
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    begin();
    model.Load(folder);
    const SampleImage::Sample& sample = *model.GetSamples()[static_cast<std::size_t>(sampleId)];
    model.DecodeSampleData(sampleId, sample.GetStartAddress(), sample.GetEndAddress());
    return true;
}

void OpenAndSelectThroughViewModel(benchmark::State& state)
{
    ReportOpeningPeak(state, OpenThroughViewModel);
}

void LoadAndDecodeThroughDataModel(benchmark::State& state)
{
    ReportOpeningPeak(state, LoadAndDecode);
}

BENCHMARK(VelmoraInfo)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSelectThroughViewModel)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndDecodeThroughDataModel)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Value("VelmoraInfo", "TimesSampleData", Bound::AtMost, 1.5),
                       RatioReporter::Value("OpenAndSelectThroughViewModel", "TimesDataAndCache",
                                            Bound::AtMost, 1.2),
                       RatioReporter::Value("LoadAndDecodeThroughDataModel", "TimesDataAndCache",
                                            Bound::AtMost, 1.2))
