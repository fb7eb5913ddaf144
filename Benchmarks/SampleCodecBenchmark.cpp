// The sample data codec over the largest sample the image holds: decoding against a plain loop of the
// same recursion, encoding against companding each point with one logarithm.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "DataModels/MuLawEncoder.h"
#include "DataModels/SampleImage.h"
#include "Support/RatioReporter.h"

namespace
{

using Velmora::Benchmarks::RatioReporter;
using Velmora::Core::DataModels::MainDataModel;
using Velmora::Core::DataModels::MuLawEncoder;
using Velmora::Core::DataModels::SampleImage;

constexpr std::size_t PointCount = SampleImage::DataAreaSize;
constexpr double CoefficientScale = 6.103515625e-05;
constexpr std::int16_t FilterCoefficient1 = 12288;
constexpr std::int16_t FilterCoefficient2 = -2048;
constexpr float A1 = static_cast<float>(FilterCoefficient1 * CoefficientScale);
constexpr float A2 = static_cast<float>(FilterCoefficient2 * CoefficientScale);

// A decaying tone with a little noise, so the filtered values sweep the whole companding range.
const std::vector<float>& GetSignal()
{
    static const std::vector<float> signal = []
    {
        std::vector<float> values(PointCount);
        std::mt19937 generator(20240601u);
        std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            const double time = static_cast<double>(index) / static_cast<double>(values.size());
            values[index] =
                static_cast<float>(std::exp(-6.0 * time) * std::sin(0.05 * static_cast<double>(index))) +
                noise(generator);
        }
        return values;
    }();
    return signal;
}

// The image's encoding of the signal: what "SAMPLE.IMG" holds for it.
const std::vector<std::uint8_t>& GetEncodedSignal()
{
    static const std::vector<std::uint8_t> bytes = []
    {
        const SampleImage image;
        std::vector<std::uint8_t> encoded(PointCount);
        image.EncodeSampleData(FilterCoefficient1, FilterCoefficient2, GetSignal().begin(), GetSignal().end(),
                               encoded.begin());
        return encoded;
    }();
    return bytes;
}

// NaN becomes 0 and an infinity ±1; finite values, those beyond ±1 included, pass unchanged.
float MakeFinite(float value)
{
    if (std::isfinite(value)) [[likely]]
    {
        return value;
    }
    return std::isnan(value) ? 0.0f : std::copysign(1.0f, value);
}

void EncodeWithLogarithm(benchmark::State& state)
{
    const std::vector<float>& signal = GetSignal();
    std::vector<std::int8_t> bytes(signal.size());
    for (auto _ : state)
    {
        float x1 = 0.0f;
        float x2 = 0.0f;
        for (std::size_t index = 0; index < signal.size(); ++index)
        {
            const float x = MakeFinite(signal[index]);
            const float e =
                std::clamp(static_cast<float>(static_cast<double>(x) - static_cast<double>(x1) * A1 -
                                              static_cast<double>(x2) * A2),
                           -1.0f, 1.0f);
            bytes[index] = MuLawEncoder::EncodeReference(e);
            x2 = x1;
            x1 = x;
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.size()));
}

void EncodeSampleData(benchmark::State& state)
{
    const std::vector<float>& signal = GetSignal();
    const SampleImage image;
    std::vector<std::uint8_t> bytes(signal.size());
    for (auto _ : state)
    {
        image.EncodeSampleData(FilterCoefficient1, FilterCoefficient2, signal.begin(), signal.end(),
                               bytes.begin());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.size()));
}

// The de-emphasis recursion written out over a table of the 256 companded values.
void DecodeWithPlainLoop(benchmark::State& state)
{
    std::array<float, 256> table{};
    for (int pattern = 0; pattern < 256; ++pattern)
    {
        table[pattern] = static_cast<float>(
            SampleImage::DecodeMuLaw(SampleImage::MuLawParameter, static_cast<std::int8_t>(pattern) / 128.0));
    }
    const std::vector<std::uint8_t>& bytes = GetEncodedSignal();
    std::vector<float> values(bytes.size());
    for (auto _ : state)
    {
        float y1 = 0.0f;
        float y2 = 0.0f;
        for (std::size_t index = 0; index < bytes.size(); ++index)
        {
            const double sum = static_cast<double>(table[bytes[index]]) + static_cast<double>(y1) * A1 +
                               static_cast<double>(y2) * A2;
            const float y = std::clamp(static_cast<float>(sum), -1.0f, 1.0f);
            values[index] = y;
            y2 = y1;
            y1 = y;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void DecodeSampleData(benchmark::State& state)
{
    const SampleImage image;
    const std::vector<std::uint8_t>& bytes = GetEncodedSignal();
    std::vector<float> values(bytes.size());
    for (auto _ : state)
    {
        image.DecodeSampleData(FilterCoefficient1, FilterCoefficient2, bytes.begin(), bytes.end(),
                               values.begin());
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// What selecting the sample costs: the data model decodes it into a new cache. Two records share the
// data, and selecting them in turn makes every call decode.
void MainDataModelDecodeSampleData(benchmark::State& state)
{
    MainDataModel model;
    {
        SampleImage source;
        const std::vector<std::uint8_t>& bytes = GetEncodedSignal();
        const SampleImage::Sample record(0, 0, false, false, false, FilterCoefficient1, FilterCoefficient2, 0,
                                         0, 0, SampleImage::AddressLimit, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         L"Largest");
        source.InsertSample(record, bytes.begin(), bytes.end(), 0);
        model.Import(source, {}, {true});
    }
    model.CopySample(0, 1);
    int sampleId = 0;
    for (auto _ : state)
    {
        model.DecodeSampleData(sampleId, 0, SampleImage::AddressLimit);
        sampleId = 1 - sampleId;
    }
    benchmark::DoNotOptimize(model.GetDecodedSampleData(0));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(PointCount));
}

BENCHMARK(DecodeWithPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeSampleData)->Unit(benchmark::kMillisecond);
BENCHMARK(MainDataModelDecodeSampleData)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeWithLogarithm)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeSampleData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    using Bound = RatioReporter::Bound;
    return RatioReporter::Run(
        argc, argv,
        {RatioReporter::Slowdown("DecodeWithPlainLoop", "DecodeSampleData", Bound::AtMost, 1.5),
         RatioReporter::Slowdown("DecodeWithPlainLoop", "MainDataModelDecodeSampleData", Bound::AtMost, 1.5),
         RatioReporter::SpeedUp("EncodeWithLogarithm", "EncodeSampleData", 5.0)});
}
