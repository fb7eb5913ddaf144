// The sample data codec over the largest sample the image holds: decoding against a plain loop of the
// same recursion, encoding against companding each point with one logarithm, on a music-like signal and
// on white noise.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/ImageFormat.h"
#include "DataModels/MainDataModel.h"
#include "DataModels/MuLawEncoder.h"
#include "DataModels/SampleDataEncoder.h"
#include "DataModels/SampleImage.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"

namespace Velmora::Benchmarks
{
namespace
{

using Core::DataModels::MuLawEncoder;
using Core::DataModels::SampleDataEncoder;
using Core::DataModels::ImageFormat::FilterCoefficientUnit;

// One byte holds one point, so this count is also the size in bytes of each encoded signal below.
constexpr std::size_t PointCount = SampleImage::DataAreaSize;
constexpr std::int16_t FilterCoefficient1 = 12288;
constexpr std::int16_t FilterCoefficient2 = -2048;
// The image takes the integer coefficients and the loops below take these floats, so both must
// come from the same two constants or the ratios would compare different filters.
constexpr float A1 = static_cast<float>(FilterCoefficient1 * FilterCoefficientUnit);
constexpr float A2 = static_cast<float>(FilterCoefficient2 * FilterCoefficientUnit);

// Notes of a few harmonics struck twice a second at 48 kHz, each decaying, over a quiet noise floor: the
// filtered values sweep the whole companding range, as an instrument's recording does.
const std::vector<float>& GetMusic()
{
    // The signal is built on the first call and kept until the program ends, so the returned
    // reference stays valid and later callers get the same points.
    static const std::vector<float> signal = []
    {
        constexpr double SamplingRate = 48000.0;
        constexpr std::size_t NoteLength = 24000;
        constexpr std::array<double, 4> Notes{220.0, 277.18, 329.63, 440.0};
        std::vector<float> values(PointCount);
        // The fixed seed gives every run the same noise floor, which keeps timings comparable
        // between runs.
        std::mt19937 generator(20240601u);
        std::uniform_real_distribution<float> noise(-0.003f, 0.003f);
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            // Each note lasts 24,000 points, half a second, and the four repeat: index 24,000
            // starts 277.18 Hz, and index 96,000 gives 96,000 / 24,000 % 4 = 0, which is 220 Hz
            // again. The time below restarts at 0 with each note.
            const double frequency = Notes[(index / NoteLength) % Notes.size()];
            const double time = static_cast<double>(index % NoteLength) / SamplingRate;
            double value = 0.0;
            for (int harmonic = 1; harmonic <= 4; ++harmonic)
            {
                // Four harmonics weighted 1, 1/2, 1/3 and 1/4 add up to at most about 1.53, so
                // dividing by 1.6 keeps the note near 0.95 at its loudest and leaves room for the
                // noise within ±1.
                value += std::sin(2.0 * std::numbers::pi * frequency * harmonic * time) / (harmonic * 1.6);
            }
            // The decay takes a note down to exp(-2.5), about 0.08 of its strength, by its end.
            // The noise is added after the decay, so it stays at the same level throughout.
            values[index] = static_cast<float>(std::exp(-5.0 * time) * value) + noise(generator);
        }
        return values;
    }();
    return signal;
}

// White noise at full scale, as cymbals and drums come close to.
const std::vector<float>& GetNoise()
{
    // A seed other than the music's, and again a signal built once and shared by the callers.
    static const std::vector<float> signal = []
    {
        std::vector<float> values(PointCount);
        std::mt19937 generator(20240602u);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::generate(values.begin(), values.end(), [&] { return noise(generator); });
        return values;
    }();
    return signal;
}

using Signal = const std::vector<float>& (*)();
using EncodedSignal = const std::vector<std::uint8_t>& (*)();

// The image's encoding of a signal: what "SAMPLE.IMG" holds for it.
std::vector<std::uint8_t> Encode(const std::vector<float>& signal)
{
    // The image holds no samples here; it only lends its encoding method.
    const SampleImage image;
    std::vector<std::uint8_t> encoded(signal.size());
    image.EncodeSampleData(FilterCoefficient1, FilterCoefficient2, signal.begin(), signal.end(),
                           encoded.begin());
    return encoded;
}

const std::vector<std::uint8_t>& GetEncodedMusic()
{
    // Encoding happens on the first call, which the decoding benchmarks make before their timed
    // loops.
    static const std::vector<std::uint8_t> bytes = Encode(GetMusic());
    return bytes;
}

const std::vector<std::uint8_t>& GetEncodedNoise()
{
    static const std::vector<std::uint8_t> bytes = Encode(GetNoise());
    return bytes;
}

// NaN becomes 0 and an infinity ±1; finite values, those beyond ±1 included, pass unchanged.
float MakeFinite(float value)
{
    if (std::isfinite(value)) [[likely]]
    {
        return value;
    }
    // NaN has to be tested first, because copysign would turn it into 1 or -1. An infinity keeps
    // its sign, so minus infinity becomes -1.
    return std::isnan(value) ? 0.0f : std::copysign(1.0f, value);
}

// The baseline for encoding. Each point has the prediction from the two points before it taken
// off, is limited to ±1 and then companded by itself. The prediction uses the input points and not
// their decoded values, so rounding in the bytes never feeds back into the encoder.
void EncodeWithLogarithm(benchmark::State& state, Signal getSignal)
{
    // Fetched before the loop, so that building the signal on first use is not timed.
    const std::vector<float>& signal = getSignal();
    std::vector<std::int8_t> bytes(signal.size());
    for (auto _ : state)
    {
        // The history starts from silence in every iteration, so each one does the same work and
        // writes the same bytes.
        float x1 = 0.0f;
        float x2 = 0.0f;
        for (std::size_t index = 0; index < signal.size(); ++index)
        {
            const float x = MakeFinite(signal[index]);
            // The sum is formed in double and rounded to float once, before the limit. For the
            // input 0.5, 0.5 the filtered values are 0.5 and then 0.5 - 0.5 * A1.
            const float e =
                std::clamp(static_cast<float>(static_cast<double>(x) - static_cast<double>(x1) * A1 -
                                              static_cast<double>(x2) * A2),
                           -1.0f, 1.0f);
            bytes[index] = MuLawEncoder::EncodeReference(e);
            // The older value must move first; the other order would leave both history values
            // equal to the newest point.
            x2 = x1;
            x1 = x;
        }
        // These two calls make the compiler treat the output as used, so it cannot drop the work
        // being timed.
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.size()));
}

// On the path that the processor's features choose.
void EncodeSampleData(benchmark::State& state, Signal getSignal)
{
    const std::vector<float>& signal = getSignal();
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
    // The label shows which path produced the figure, since the result depends on the processor.
    state.SetLabel(std::string(SampleDataEncoder::GetName(SampleDataEncoder::GetFastestPath())));
}

// What a processor without the vector extensions gets.
void EncodePortable(benchmark::State& state, Signal getSignal)
{
    const std::vector<float>& signal = getSignal();
    std::vector<std::uint8_t> bytes(signal.size());
    for (auto _ : state)
    {
        // The encoder is constructed inside the loop, so its setup counts in the time.
        SampleDataEncoder(A1, A2, SampleDataEncoder::Path::Portable).Encode(signal, bytes.data());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.size()));
}

// The de-emphasis recursion written out over a table of the 256 companded values.
void DecodeWithPlainLoop(benchmark::State& state, EncodedSignal getBytes)
{
    std::array<float, 256> table{};
    for (int pattern = 0; pattern < 256; ++pattern)
    {
        // The table is indexed by the unsigned byte, while the companded value is signed: pattern
        // 127 stands for 127 / 128, pattern 128 for -1 and pattern 200 for -56 / 128 = -0.4375. It
        // is filled before the loop, so the timed part only looks values up.
        table[pattern] = static_cast<float>(
            SampleImage::DecodeMuLaw(SampleImage::MuLawParameter, static_cast<std::int8_t>(pattern) / 128.0));
    }
    const std::vector<std::uint8_t>& bytes = getBytes();
    std::vector<float> values(bytes.size());
    for (auto _ : state)
    {
        float y1 = 0.0f;
        float y2 = 0.0f;
        for (std::size_t index = 0; index < bytes.size(); ++index)
        {
            // This undoes the encoder's subtraction by adding the prediction back, here from the
            // decoded values. Every point needs the two before it, so the points must be computed
            // in order.
            const double sum = static_cast<double>(table[bytes[index]]) + static_cast<double>(y1) * A1 +
                               static_cast<double>(y2) * A2;
            // The limited value is what enters the history: a sum of 1.3 is stored as 1 and also
            // predicts the next points as 1.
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

// The same bytes and coefficients as the plain loop, through the image's own method, so that the
// two times can be divided.
void DecodeSampleData(benchmark::State& state, EncodedSignal getBytes)
{
    const SampleImage image;
    const std::vector<std::uint8_t>& bytes = getBytes();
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
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    {
        // The source lives only in this block and is gone before the timed loop, which works on
        // the model's samples alone.
        SampleImage source;
        const std::vector<std::uint8_t>& bytes = GetEncodedMusic();
        // The record carries the coefficients of the other benchmarks and ends at the address
        // limit, the range the loop decodes, so its time compares with the plain loop over the
        // same music.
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
        // Alternates between 0 and 1, which relies on the copy above having put the second record
        // at position 1.
        sampleId = 1 - sampleId;
    }
    benchmark::DoNotOptimize(model.GetDecodedSampleData(0));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(PointCount));
}

// The second argument becomes part of the benchmark's name, as in "DecodeWithPlainLoop/music". The
// figures in main look the results up by these names, so a change here needs the same change
// there.
BENCHMARK_CAPTURE(DecodeWithPlainLoop, music, GetEncodedMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeSampleData, music, GetEncodedMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeWithPlainLoop, noise, GetEncodedNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeSampleData, noise, GetEncodedNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(MainDataModelDecodeSampleData)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeWithLogarithm, music, GetMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeSampleData, music, GetMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodePortable, music, GetMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeWithLogarithm, noise, GetNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeSampleData, noise, GetNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodePortable, noise, GetNoise)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

// Builds the list of ratios from the benchmark names and hands it to the reporter, whose result
// becomes the exit code.
int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    // The temporary string supplies the terminated text that %s needs and lives until printf
    // returns.
    std::printf("EncodeSampleData runs the %s path.\n",
                std::string(SampleDataEncoder::GetName(SampleDataEncoder::GetFastestPath())).c_str());
    // The baseline comes first: if the plain loop took 40 ms, the model's decoding may take up to
    // 60 ms.
    std::vector<RatioReporter::Figure> figures{RatioReporter::Slowdown(
        "DecodeWithPlainLoop/music", "MainDataModelDecodeSampleData", Bound::AtMost, 1.5)};
    // The element type is a string so that the names below can be joined with +, which two plain
    // literals would not allow.
    for (const std::string signal : {"music", "noise"})
    {
        // A bound of 1.0 means the image's decoding may take no longer than the plain loop.
        figures.push_back(RatioReporter::Slowdown("DecodeWithPlainLoop/" + signal,
                                                  "DecodeSampleData/" + signal, Bound::AtMost, 1.0));
        // A baseline of 100 ms would require the chosen path to finish in 5 ms.
        figures.push_back(
            RatioReporter::SpeedUp("EncodeWithLogarithm/" + signal, "EncodeSampleData/" + signal, 20.0));
        // The portable path is listed with no bound.
        figures.push_back(RatioReporter::Slowdown("EncodeWithLogarithm/" + signal, "EncodePortable/" + signal,
                                                  Bound::None, 0.0));
    }
    return RatioReporter::Run(argc, argv, figures);
}
