// OptimizeSamples on the full image after 1,000 samples that no zone uses were removed, leaving 1,000
// gaps, against one move of the whole 16 MiB data area. Both start each iteration from the same bytes
// and records, put back outside the time measured.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/SampleImage.h"
#include "Support/BenchmarkNames.h"
#include "Support/ImageFixture.h"
#include "Support/RatioReporter.h"

namespace Velmora::Benchmarks
{
namespace
{

// The full image less its unused samples, with what the iterations put back.
class GappedImage
{
public:
    GappedImage()
    {
        ImageFixture::Fill(image, ImageFixture::Shape{});
        for (int sampleId = static_cast<int>(image.GetSamples().size()) - 1; sampleId >= 0; --sampleId)
        {
            if (ImageFixture::IsUnusedSample(sampleId))
            {
                image.RemoveSample(sampleId);
            }
        }
        data.assign(image.GetSampleData().begin(), image.GetSampleData().end());
        for (const auto& sample : image.GetSamples())
        {
            records.push_back(*sample);
        }
    }

    SampleImage& Restore()
    {
        std::copy(data.begin(), data.end(), image.GetSampleData().begin());
        for (std::size_t k = 0; k < records.size(); ++k)
        {
            *image.GetSamples()[k] = records[k];
        }
        return image;
    }

private:
    SampleImage image;
    std::vector<std::uint8_t> data;
    std::vector<SampleImage::Sample> records;
};

template <class Operation> void TimeEach(benchmark::State& state, GappedImage& gapped, Operation operation)
{
    for (auto _ : state)
    {
        SampleImage& image = gapped.Restore();
        const auto start = std::chrono::steady_clock::now();
        operation(image);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        benchmark::DoNotOptimize(image.GetSampleData().data());
        benchmark::ClobberMemory();
    }
}

GappedImage& GetGappedImage()
{
    static GappedImage gapped;
    return gapped;
}

void MoveDataArea(benchmark::State& state)
{
    TimeEach(state, GetGappedImage(),
             [](SampleImage& image)
             {
                 std::uint8_t* const data = image.GetSampleData().data();
                 std::memmove(data, data + 1, SampleImage::DataAreaSize - 1);
             });
}

void OptimizeSamples(benchmark::State& state)
{
    TimeEach(state, GetGappedImage(), [](SampleImage& image) { image.OptimizeSamples(); });
}

BENCHMARK(MoveDataArea)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OptimizeSamples)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Slowdown("MoveDataArea", "OptimizeSamples", Bound::AtMost, 3.0,
                                               Clock::Real))
