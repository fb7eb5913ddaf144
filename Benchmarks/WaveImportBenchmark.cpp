// WAVE import (MainDataModel::InsertSample) of a 60 s, 44.1 kHz, stereo, 24-bit file into an empty image,
// against reading the same file into memory with one read. The ratio is reported; the whole-process
// comparison with a peer tool is the peer script's.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Support/RatioReporter.h"
#include "Support/TemporaryFolder.h"

namespace
{

using Orbilex::Audio::StereoSample;
using Velmora::Benchmarks::RatioReporter;
using Velmora::Benchmarks::TemporaryFolder;
using Velmora::Core::DataModels::MainDataModel;

constexpr int SamplingRate = 44100;
constexpr int Seconds = 60;
constexpr std::int16_t FilterCoefficient1 = 12288;
constexpr std::int16_t FilterCoefficient2 = -2048;

// Two tones a fifth apart, one in each channel.
void WriteLongFile(const stdext::tstring& path)
{
    std::vector<StereoSample<float>> frames(static_cast<std::size_t>(SamplingRate) * Seconds);
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        const double time = static_cast<double>(k) / SamplingRate;
        frames[k] = {static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * 440.0 * time)),
                     static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 660.0 * time))};
    }
    Orbilex::Core::FileStream file(path, Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(SamplingRate, Orbilex::Audio::AudioSampleType::Stereo24Bit);
    wave.Write<StereoSample<float>>(frames.size(), frames.data());
    wave.Detach();
    file.Close();
}

const TemporaryFolder& GetLongFileFolder()
{
    static const TemporaryFolder folder;
    static const bool written = []
    {
        WriteLongFile(folder.Join("long.wav"));
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

void ReadFileIntoMemory(benchmark::State& state)
{
    const std::string path = (GetLongFileFolder().GetPath() / "long.wav").string();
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
    const stdext::tstring path = GetLongFileFolder().Join("long.wav");
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    for (auto _ : state)
    {
        model.Clear();
        const auto start = std::chrono::steady_clock::now();
        model.InsertSample(path, FilterCoefficient1, FilterCoefficient2, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * SamplingRate * Seconds);
}

BENCHMARK(ReadFileIntoMemory)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InsertSample)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RatioReporter::Run(
        argc, argv,
        {RatioReporter::Slowdown("ReadFileIntoMemory", "InsertSample", RatioReporter::Bound::None, 0.0,
                                 RatioReporter::Clock::Real)});
}
