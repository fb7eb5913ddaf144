// Constructing the data model, which every shell command pays: the empty image, the COM initialiser and
// the audio output, whose enumeration of this machine's ALSA render endpoints dominates. The image alone is
// the baseline; the time is reported.
#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"

namespace Velmora::Benchmarks
{
namespace
{

void ConstructSampleImage(benchmark::State& state)
{
    for (auto _ : state)
    {
        const SampleImage image;
        benchmark::DoNotOptimize(image.GetActualSampleDataSize());
    }
}

void ConstructMainDataModel(benchmark::State& state)
{
    int deviceCount = 0;
    for (auto _ : state)
    {
        const MainDataModel model(Orbilex::Multimedia::AudioBackend::Alsa());
        deviceCount = model.GetAudioOutputDeviceCount();
    }
    state.counters["Devices"] = deviceCount;
}

BENCHMARK(ConstructSampleImage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConstructMainDataModel)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Value("ConstructMainDataModel", "", Bound::None, 0.0, Clock::Real),
                       RatioReporter::Slowdown("ConstructSampleImage", "ConstructMainDataModel", Bound::None,
                                               0.0, Clock::Real))
