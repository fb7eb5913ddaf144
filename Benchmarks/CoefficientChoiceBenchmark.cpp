// Choosing a file's emphasis coefficients by its sound, on instrument-like sounds of 3 s at 44.1 kHz: the
// time of the choice against one plain encoding of the same sound, and the signal-to-noise ratio of the
// whole sound stored with the chosen pair against 0,0 and against the best pair of a 33 × 33 grid over
// the region that decodes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/SampleImage.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"
#include "TestSupport/EmphasisGrid.h"
#include "TestSupport/InstrumentSounds.h"
#include "Tools/CoefficientChooser.h"
#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Benchmarks
{
namespace
{

using Core::Tools::CoefficientChooser;
using TestSupport::InstrumentSound;

constexpr double Seconds = 3.0;
constexpr double SamplingRate = 44100.0;

// One empty image, built on first use and shared. It is const and holds no samples, as only its
// coding methods are needed.
const SampleImage& GetCodec()
{
    static const SampleImage image;
    return image;
}

// The vector never changes once made, so the pointers to its elements that main gives the
// benchmarks stay valid for the whole run.
const std::vector<InstrumentSound>& GetSounds()
{
    static const std::vector<InstrumentSound> sounds =
        Velmora::TestSupport::InstrumentSounds::MakeSet(Seconds, SamplingRate);
    return sounds;
}

double MeasureWhole(const std::vector<float>& values, std::int16_t coefficient1, std::int16_t coefficient2)
{
    return Velmora::TestSupport::MeasureWhole(GetCodec(), values, coefficient1, coefficient2);
}

// The whole sound's ratios with the chosen pair, with 0,0 and with the grid's best pair, worked out once.
struct Evaluation
{
    CoefficientChooser::Choice choice;
    double chosen;
    double plain;
    double grid;
};

// Works a sound's figures out on the first call and keeps them, as the grid search is slow and
// both ChooseCoefficients and Summary ask for them. The name is the key, so two sounds of one name
// would share the first one's figures. Later insertions into a std::map leave the returned
// reference valid.
const Evaluation& Evaluate(const InstrumentSound& sound)
{
    static std::map<std::string, Evaluation> evaluations;
    if (const auto found = evaluations.find(sound.name); found != evaluations.end())
    {
        return found->second;
    }
    // The chooser takes a list of channels; a sound is mono, so the list has one entry.
    const std::vector<std::vector<float>> channels{sound.values};
    const auto choice = CoefficientChooser(GetCodec()).Choose(channels);
    return evaluations[sound.name] = {choice,
                                      MeasureWhole(sound.values, choice.coefficient1, choice.coefficient2),
                                      MeasureWhole(sound.values, 0, 0),
                                      Velmora::TestSupport::MeasureBestOfGrid(GetCodec(), sound.values)};
}

void EncodePlain(benchmark::State& state, const InstrumentSound* sound)
{
    // One byte for each value, allocated before the loop so that only the encoding is timed.
    std::vector<std::uint8_t> bytes(sound->values.size());
    for (auto _ : state)
    {
        GetCodec().EncodeSampleData(0, 0, sound->values.begin(), sound->values.end(), bytes.begin());
        // Together these two calls make the compiler treat the encoded bytes as read, so it can't
        // drop the encoding.
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}

void ChooseCoefficients(benchmark::State& state, const InstrumentSound* sound)
{
    const std::vector<std::vector<float>> channels{sound->values};
    const CoefficientChooser chooser(GetCodec());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(chooser.Choose(channels));
    }
    // After the loop, so the grid search doesn't count towards the time of the choice.
    const Evaluation& evaluation = Evaluate(*sound);
    using Velmora::Core::ViewModels::ToFilterCoefficient;
    state.counters["C1"] = ToFilterCoefficient(evaluation.choice.coefficient1);
    state.counters["C2"] = ToFilterCoefficient(evaluation.choice.coefficient2);
    state.counters["ChosenDB"] = evaluation.chosen;
    // Both ratios are in decibels, so the gain is their difference: 40 dB chosen against 34 dB
    // plain gives 6.
    state.counters["GainDB"] = evaluation.chosen - evaluation.plain;
    // Positive where the grid found a better pair, negative where the chosen pair beats the whole
    // grid.
    state.counters["BelowGridDB"] = evaluation.grid - evaluation.chosen;
}

// The median over the sounds of the gain over 0,0, and the worst of the other two figures.
void Summary(benchmark::State& state)
{
    std::vector<double> gains;
    // Starts below any real figure, so the worst is right even if every difference is negative;
    // starting at 0 would hide that.
    double belowGrid = -1e9;
    for (const auto& sound : GetSounds())
    {
        const Evaluation& evaluation = Evaluate(sound);
        gains.push_back(evaluation.chosen - evaluation.plain);
        belowGrid = std::max(belowGrid, evaluation.grid - evaluation.chosen);
    }
    // The figures are already worked out; the loop only gives the library a run to report, and its
    // time means nothing.
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(gains.data());
    }
    std::sort(gains.begin(), gains.end());
    // With an even number of sounds this is the upper of the two middle gains: of 10, index 5, the
    // sixth smallest.
    state.counters["MedianGainDB"] = gains[gains.size() / 2];
    state.counters["LeastGainDB"] = gains.front();
    state.counters["MostBelowGridDB"] = belowGrid;
}

} // namespace
} // namespace Velmora::Benchmarks

int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    std::vector<RatioReporter::Figure> figures;
    for (const auto& sound : GetSounds())
    {
        benchmark::RegisterBenchmark(("EncodePlain/" + sound.name).c_str(), EncodePlain, &sound)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ChooseCoefficients/" + sound.name).c_str(), ChooseCoefficients, &sound)
            ->Unit(benchmark::kMillisecond);
        // If the plain encoding takes 2 ms, the choice may take up to 40 ms.
        figures.push_back(RatioReporter::Slowdown("EncodePlain/" + sound.name,
                                                  "ChooseCoefficients/" + sound.name, Bound::AtMost, 20.0));
    }
    // Registered last, so in a full run in the order of registration it finds every evaluation
    // already kept.
    benchmark::RegisterBenchmark("Summary", Summary)->Iterations(1);
    figures.push_back(RatioReporter::Value("Summary", "MedianGainDB", Bound::None, 0.0));
    // No sound may come out worse with its chosen pair than with 0,0.
    figures.push_back(RatioReporter::Value("Summary", "LeastGainDB", Bound::AtLeast, 0.0));
    figures.push_back(RatioReporter::Value("Summary", "MostBelowGridDB", Bound::AtMost, 0.3));
    return RatioReporter::Run(argc, argv, figures);
}
