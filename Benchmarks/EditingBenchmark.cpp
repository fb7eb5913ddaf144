// Every editing operation of the image: insert, remove, move and copy of multisamples, indices and samples,
// on generated images of 1,000, 4,000 (the full image) and 32,000 samples, each with 500 multisamples of 20
// zones. Sample inserts need room, so they run on the same images with 1 MiB of the data area left free.
// Each iteration times one operation; undoing it afterwards is not measured. Target: under 1 ms on the full
// image; the ratio of 32,000 to 1,000 samples shows how the cost grows.
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

constexpr std::array<int, 3> SampleCounts{1000, 4000, 32000};
constexpr int FullSampleCount = 4000;
constexpr std::uint32_t RoomForInserts = 1'048'576;
constexpr std::uint32_t InsertedLength = 4096;
constexpr int ZoneInTheMiddle = 10;
constexpr int LastZone = 19;
constexpr int Iterations = 300;

// Where the operations act: in the middle of the lists, or from one end to the other.
struct Places
{
    int multisample;
    int lastMultisample;
    int sample;
    int lastSample;
    int unusedSample;
};

struct Edit
{
    const char* name;
    bool needsRoom;
    void (*apply)(SampleImage&, const Places&);
    void (*undo)(SampleImage&, const Places&);
};

void InsertNewSample(SampleImage& image, const Places& places)
{
    static const std::vector<std::uint8_t> bytes(InsertedLength, 0x11);
    static const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, InsertedLength / 2,
                                            InsertedLength - 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Inserted");
    image.InsertSample(record, bytes.begin(), bytes.end(), places.sample);
}

// The removed sample's data is last in the area, so compacting only gives its room back.
void RemoveInsertedSample(SampleImage& image, const Places& places)
{
    image.RemoveSample(places.sample);
    image.OptimizeSamples();
}

const std::array<Edit, 11> Edits{{
    {"InsertMultisample", false, [](SampleImage& i, const Places& p) { i.InsertMultisample(p.multisample); },
     [](SampleImage& i, const Places& p) { i.RemoveMultisample(p.multisample); }},
    {"RemoveMultisample", false, [](SampleImage& i, const Places& p) { i.RemoveMultisample(p.multisample); },
     [](SampleImage& i, const Places& p) { i.CopyMultisample(0, p.multisample); }},
    {"MoveMultisample", false,
     [](SampleImage& i, const Places& p) { i.MoveMultisample(0, p.lastMultisample); },
     [](SampleImage& i, const Places& p) { i.MoveMultisample(p.lastMultisample, 0); }},
    {"CopyMultisample", false,
     [](SampleImage& i, const Places& p) { i.CopyMultisample(p.multisample, p.multisample); },
     [](SampleImage& i, const Places& p) { i.RemoveMultisample(p.multisample); }},
    {"InsertIndex", false,
     [](SampleImage& i, const Places& p) { i.InsertIndex(p.multisample, ZoneInTheMiddle); },
     [](SampleImage& i, const Places& p) { i.RemoveIndex(p.multisample, ZoneInTheMiddle); }},
    {"RemoveIndex", false,
     [](SampleImage& i, const Places& p) { i.RemoveIndex(p.multisample, ZoneInTheMiddle); },
     [](SampleImage& i, const Places& p) { i.InsertIndex(p.multisample, ZoneInTheMiddle); }},
    {"MoveIndex", false, [](SampleImage& i, const Places& p) { i.MoveIndex(p.multisample, 0, LastZone); },
     [](SampleImage& i, const Places& p) { i.MoveIndex(p.multisample, LastZone, 0); }},
    {"InsertSample", true, InsertNewSample, RemoveInsertedSample},
    {"RemoveSample", false, [](SampleImage& i, const Places& p) { i.RemoveSample(p.unusedSample); },
     [](SampleImage& i, const Places& p) { i.CopySample(p.unusedSample, p.unusedSample); }},
    {"MoveSample", false, [](SampleImage& i, const Places& p) { i.MoveSample(0, p.lastSample); },
     [](SampleImage& i, const Places& p) { i.MoveSample(p.lastSample, 0); }},
    // A copy adds no data, so the full image takes it.
    {"CopySample", false, [](SampleImage& i, const Places& p) { i.CopySample(p.sample, p.sample); },
     [](SampleImage& i, const Places& p) { i.RemoveSample(p.sample); }},
}};

// The images, built once each: every edit is undone, so the next benchmark finds the same lists.
SampleImage& GetImage(int sampleCount, bool withRoom)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<SampleImage>> images;
    std::unique_ptr<SampleImage>& image = images[{sampleCount, withRoom}];
    if (!image)
    {
        image = std::make_unique<SampleImage>();
        ImageFixture::Shape shape;
        shape.sampleCount = sampleCount;
        shape.freeBytes = withRoom ? RoomForInserts : 0;
        ImageFixture::Fill(*image, shape);
    }
    return *image;
}

Places FindPlaces(const SampleImage& image)
{
    const auto multisamples = static_cast<int>(image.GetMultisamples().size());
    const auto samples = static_cast<int>(image.GetSamples().size());
    // Every fourth sample, those with ids 3, 7, 11 ..., is used by no zone.
    return {multisamples / 2, multisamples - 1, samples / 2, samples - 1, (samples / 2) | 3};
}

void RunEdit(benchmark::State& state, const Edit& edit)
{
    SampleImage& image = GetImage(static_cast<int>(state.range(0)), edit.needsRoom);
    const Places places = FindPlaces(image);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        edit.apply(image, places);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        edit.undo(image, places);
    }
}

std::vector<RatioReporter::Figure> RegisterEdits()
{
    std::vector<RatioReporter::Figure> figures;
    for (const Edit& edit : Edits)
    {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(
            edit.name, [&edit](benchmark::State& state) { RunEdit(state, edit); });
        benchmark->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Iterations);
        for (const int sampleCount : SampleCounts)
        {
            benchmark->Arg(sampleCount);
        }
        const std::string name(edit.name);
        const auto named = [&name](int sampleCount) { return name + "/" + std::to_string(sampleCount); };
        figures.push_back(RatioReporter::Value(named(FullSampleCount), "", Bound::AtMost, 1.0, Clock::Real));
        figures.push_back(RatioReporter::Slowdown(named(SampleCounts.front()), named(SampleCounts.back()),
                                                  Bound::None, 0.0, Clock::Real));
    }
    return figures;
}

} // namespace
} // namespace Velmora::Benchmarks

int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    const std::vector<RatioReporter::Figure> figures = RegisterEdits();
    return RatioReporter::Run(argc, argv, figures);
}
