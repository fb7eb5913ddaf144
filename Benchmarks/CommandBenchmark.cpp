// Whole commands of the velmora program, each run as a process of its own (wall-clock), against baselines
// measured in the same run:
//  - the commands that only read records (info, list, show, where-used, history, check) on the full pair,
//    against the program's own start, "velmora --version", which no command avoids: at most 1.5 times;
//    the peak resident size of "velmora info" on the full pair at most 8 MiB;
//  - "velmora set DIR sample 0 Name=X" on the full pair, the save history included, against the safe
//    replacement of "META.IMG" alone (written, flushed, renamed, the folder flushed): at most 1.5 times;
//  - "velmora add-wav" of a 60 s, 44.1 kHz, stereo, 24-bit file into an empty pair, against reading that
//    file and replacing a 16 MiB file safely: at most 1.2 times; the peak resident size of adding a
//    5-minute stereo file (at 22.05 kHz, so that it fits) at most 40 MiB.
// The saves keep their history in a temporary folder, not in the home folder.
#include <stdlib.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/SampleImage.h"
#include "Support/BenchmarkNames.h"
#include "Support/FileCalls.h"
#include "Support/ImageFixture.h"
#include "Support/ProgramRun.h"
#include "Support/RatioReporter.h"
#include "Support/WaveFileFixture.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Benchmarks
{
namespace
{

constexpr double BytesPerMiB = 1024.0 * 1024.0;
constexpr int ShortFileSeconds = 60;
constexpr int LongFileSeconds = 300;
// Five minutes of stereo fit in the sample memory at half the usual rate.
constexpr int LongFileSamplingRate = 22050;

// The files the commands work on, made on first use: the WAVE files and an empty pair.
const TemporaryFolder& GetFiles()
{
    static const TemporaryFolder folder;
    static const bool made = []
    {
        WaveFileFixture::WriteTwoTones(folder.WidePath("short.wav"), ShortFileSeconds);
        WaveFileFixture::WriteTwoTones(folder.WidePath("long.wav"), LongFileSeconds, LongFileSamplingRate);
        return ProgramRun::Run({VELMORA_PROGRAM, "-q", "new", folder.Path("empty").string()});
    }();
    static_cast<void>(made);
    return folder;
}

std::string FullPair()
{
    return ImageFixture::GetFullPairFolder().Path().string();
}

std::string FileIn(const std::string& name)
{
    return (GetFiles().Path() / name).string();
}

void RunEach(benchmark::State& state, const std::vector<std::string>& arguments)
{
    for (auto _ : state)
    {
        if (!ProgramRun::Run(arguments))
        {
            state.SkipWithError("the command failed");
            return;
        }
    }
}

void ProgramStart(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "--version"});
}

void Info(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "info", FullPair()});
}

void ListSamples(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "list", FullPair(), "samples"});
}

void ShowSample(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "show", FullPair(), "sample", "0"});
}

void WhereUsed(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "where-used", FullPair(), "0"});
}

void History(benchmark::State& state)
{
    RunEach(state, {VELMORA_PROGRAM, "history", FullPair()});
}

// Check finds the unused samples and exits 3, so it counts as run whatever its status.
void Check(benchmark::State& state)
{
    for (auto _ : state)
    {
        ProgramRun::Run({VELMORA_PROGRAM, "check", FullPair()});
    }
}

void InfoPeak(benchmark::State& state)
{
    double worst = 0.0;
    for (auto _ : state)
    {
        const double peak = ProgramRun::MeasurePeak({VELMORA_PROGRAM, "info", FullPair()});
        if (peak < 0.0)
        {
            state.SkipWithError("the command failed");
            return;
        }
        worst = std::max(worst, peak);
    }
    state.counters["PeakMiB"] = worst / BytesPerMiB;
}

void ReplaceMetaImageSafely(benchmark::State& state)
{
    const TemporaryFolder folder;
    std::vector<char> meta;
    FileCalls::Read(FullPair() + "/META.IMG", meta);
    for (auto _ : state)
    {
        FileCalls::ReplaceSafely(folder.Path().string(), "META.IMG", meta);
    }
}

void SetName(benchmark::State& state)
{
    const TemporaryFolder folder;
    ImageFixture::WritePair(folder.WidePath(), ImageFixture::Shape{});
    int round = 0;
    for (auto _ : state)
    {
        const std::string name = round++ % 2 == 0 ? "Name=Renamed" : "Name=Named";
        if (!ProgramRun::Run({VELMORA_PROGRAM, "-q", "set", folder.Path().string(), "sample", "0", name}))
        {
            state.SkipWithError("the command failed");
            return;
        }
    }
}

void ReadFileAndReplaceSampleDataSafely(benchmark::State& state)
{
    const TemporaryFolder folder;
    const std::string wave = FileIn("short.wav");
    const std::vector<char> data(SampleImage::SampleDataSize, 1);
    std::vector<char> bytes;
    for (auto _ : state)
    {
        FileCalls::Read(wave, bytes);
        FileCalls::ReplaceSafely(folder.Path().string(), "SAMPLE.IMG", data);
    }
}

void AddWav(benchmark::State& state)
{
    const TemporaryFolder folder;
    RunEach(state, {VELMORA_PROGRAM, "-q", "--yes", "add-wav", FileIn("empty"), FileIn("short.wav"),
                    "--output", folder.Path().string()});
}

void AddLongWavPeak(benchmark::State& state)
{
    const TemporaryFolder folder;
    double worst = 0.0;
    for (auto _ : state)
    {
        const double peak =
            ProgramRun::MeasurePeak({VELMORA_PROGRAM, "-q", "--yes", "add-wav", FileIn("empty"),
                                     FileIn("long.wav"), "--output", folder.Path().string()});
        if (peak < 0.0)
        {
            state.SkipWithError("the command failed");
            return;
        }
        worst = std::max(worst, peak);
    }
    state.counters["PeakMiB"] = worst / BytesPerMiB;
}

BENCHMARK(ProgramStart)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Info)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ListSamples)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShowSample)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WhereUsed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(History)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Check)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InfoPeak)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceMetaImageSafely)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetName)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileAndReplaceSampleDataSafely)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AddWav)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AddLongWavPeak)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    // The saves' history goes with the run's other files.
    const TemporaryFolder stateFolder;
    ::setenv("XDG_STATE_HOME", stateFolder.Path().c_str(), 1);
    std::vector<RatioReporter::Figure> figures;
    for (const char* query : {"Info", "ListSamples", "ShowSample", "WhereUsed", "History", "Check"})
    {
        figures.push_back(RatioReporter::Slowdown("ProgramStart", query, Bound::AtMost, 1.5, Clock::Real));
    }
    figures.push_back(RatioReporter::Value("InfoPeak", "PeakMiB", Bound::AtMost, 8.0));
    figures.push_back(
        RatioReporter::Slowdown("ReplaceMetaImageSafely", "SetName", Bound::AtMost, 1.5, Clock::Real));
    figures.push_back(RatioReporter::Slowdown("ReadFileAndReplaceSampleDataSafely", "AddWav", Bound::AtMost,
                                              1.2, Clock::Real));
    figures.push_back(RatioReporter::Value("AddLongWavPeak", "PeakMiB", Bound::AtMost, 40.0));
    return RatioReporter::Run(argc, argv, figures);
}
