#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MuLawEncoder.h"
#include "Support/RatioReporter.h"

namespace
{

using Velmora::Core::DataModels::MuLawEncoder;

// The largest sample the image holds.
constexpr std::size_t PointCount = 16'777'212;
constexpr double CoefficientScale = 6.103515625e-05;
constexpr float FilterCoefficient1 = static_cast<float>(12288 * CoefficientScale);
constexpr float FilterCoefficient2 = static_cast<float>(-2048 * CoefficientScale);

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

// NaN becomes 0 and an infinity ±1; finite values, those beyond ±1 included, pass unchanged.
float MakeFinite(float value)
{
    if (std::isfinite(value)) [[likely]]
    {
        return value;
    }
    return std::isnan(value) ? 0.0f : std::copysign(1.0f, value);
}

// The encoding loop of the sample data: pre-emphasis in double precision, clamp, then companding.
template <class Compand>
void EncodeSignal(const std::vector<float>& source, std::vector<std::int8_t>& destination, Compand compand)
{
    float x1 = 0.0f;
    float x2 = 0.0f;
    for (std::size_t index = 0; index < source.size(); ++index)
    {
        const float x = MakeFinite(source[index]);
        const float e = std::clamp(static_cast<float>(static_cast<double>(x) -
                                                      static_cast<double>(x1) * FilterCoefficient1 -
                                                      static_cast<double>(x2) * FilterCoefficient2),
                                   -1.0f, 1.0f);
        destination[index] = compand(e);
        x2 = x1;
        x1 = x;
    }
}

template <class Compand> void RunEncoding(benchmark::State& state, Compand compand)
{
    const std::vector<float>& signal = GetSignal();
    std::vector<std::int8_t> bytes(signal.size());
    for (auto _ : state)
    {
        EncodeSignal(signal, bytes, compand);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.size()));
}

void EncodeWithLogarithm(benchmark::State& state)
{
    RunEncoding(state, [](float e) { return MuLawEncoder::EncodeReference(e); });
}

void EncodeWithThresholds(benchmark::State& state)
{
    const MuLawEncoder encoder;
    RunEncoding(state, [&encoder](float e) { return encoder.Encode(e); });
}

BENCHMARK(EncodeWithLogarithm)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeWithThresholds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return Velmora::Benchmarks::RatioReporter::Run(argc, argv,
                                                   {"EncodeWithLogarithm", "EncodeWithThresholds", 5.0});
}
