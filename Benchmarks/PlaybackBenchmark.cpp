// Playback filling 48 kHz stereo float buffers of one period (480 frames, 10 ms) from a long decoded
// sample, against the real time those buffers last. The rendering is asked for directly, as a device's
// render thread asks for it.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"

namespace Velmora::Benchmarks
{
namespace
{

constexpr std::uint32_t DeviceSamplingRate = 48000;
constexpr std::uint64_t PeriodFrames = 480;
constexpr std::uint32_t SampleLength = 1'048'576;
// About 44,100 Hz, so that every frame interpolates between two decoded values.
constexpr std::int16_t Pitch = -188;
constexpr std::int8_t LoopTune = 7;

// A model playing a long looping sample of noise from its start, decoded as selecting it decodes it.
void PlayLongSample(MainDataModel& model, bool reverse)
{
    SampleImage source;
    std::vector<std::uint8_t> bytes(SampleLength);
    std::mt19937 random(7u);
    for (std::uint8_t& byte : bytes)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::uint32_t end = SampleLength - 1;
    const SampleImage::Sample record(Pitch, LoopTune, reverse, false, false, 12288, -2048, 0, 0, end / 10,
                                     end, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Long");
    source.InsertSample(record, bytes.begin(), bytes.end(), 0);
    model.Import(source, {}, {true});
    model.DecodeSampleData(0, 0, end);
    model.PlaySample(0, 0);
}

void FillBuffers(benchmark::State& state, bool reverse)
{
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    PlayLongSample(model, reverse);
    std::vector<float> buffer(2 * PeriodFrames);
    for (auto _ : state)
    {
        model.RenderSamplePlayback(buffer.data(), PeriodFrames, DeviceSamplingRate);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const double bufferSeconds = static_cast<double>(PeriodFrames) / DeviceSamplingRate;
    // Seconds of sound per second of computing: the real-time factor.
    state.counters["RealTimeFactor"] = benchmark::Counter(
        bufferSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FillForwardBuffers(benchmark::State& state)
{
    FillBuffers(state, false);
}

void FillReverseBuffers(benchmark::State& state)
{
    FillBuffers(state, true);
}

BENCHMARK(FillForwardBuffers)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillReverseBuffers)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Value("FillForwardBuffers", "RealTimeFactor", Bound::AtLeast, 1000.0),
                       RatioReporter::Value("FillReverseBuffers", "RealTimeFactor", Bound::AtLeast, 1000.0))
