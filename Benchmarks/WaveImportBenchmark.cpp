// WAVE import (MainDataModel::InsertSample) of a 60 s, 44.1 kHz, stereo, 24-bit file into an empty image,
// against reading the same file into memory with one read: at most 5 times. The whole-process comparison
// with a peer tool is the peer script's.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"
#include "Support/WaveFileFixture.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Benchmarks
{
namespace
{

constexpr int Seconds = 60;
constexpr std::int16_t FilterCoefficient1 = 12288;
constexpr std::int16_t FilterCoefficient2 = -2048;

const TemporaryFolder& GetLongFileFolder()
{
    static const TemporaryFolder folder;
    static const bool written = []
    {
        WaveFileFixture::WriteTwoTones(folder.WidePath("long.wav"), Seconds);
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

void ReadFileIntoMemory(benchmark::State& state)
{
    const std::string path = GetLongFileFolder().Path("long.wav").string();
    std::vector<char> bytes;
    for (auto _ : state)
    {
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        bytes.resize(static_cast<std::size_t>(::lseek(file, 0, SEEK_END)));
        if (file < 0 || ::pread(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        {
            state.SkipWithError("cannot read the WAVE file");
        }
        ::close(file);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Each import goes into an emptied image; emptying it is not measured.
void InsertSample(benchmark::State& state)
{
    const stdext::tstring path = GetLongFileFolder().WidePath("long.wav");
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    for (auto _ : state)
    {
        model.Clear();
        const auto start = std::chrono::steady_clock::now();
        model.InsertSample(path, FilterCoefficient1, FilterCoefficient2, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * WaveFileFixture::SamplingRate * Seconds);
}

BENCHMARK(ReadFileIntoMemory)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InsertSample)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Slowdown("ReadFileIntoMemory", "InsertSample", Bound::AtMost, 5.0,
                                               Clock::Real))
