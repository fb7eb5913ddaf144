// Load and Save of the full pair with the page cache warm, against the least that reading the two files
// and writing them back safely takes: one read and one write of each, the flush of each new file and of
// the folder that makes the renamed files durable. A save of records alone, the save history included,
// against the safe replacement of "META.IMG" alone (written, flushed, renamed, the folder flushed).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"
#include "History/HistorySettings.h"
#include "History/SaveHistory.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/FileCalls.h"
#include "Support/ImageFixture.h"
#include "Support/RatioReporter.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Benchmarks
{
namespace
{

using Core::History::HistorySettings;
using Core::History::SaveHistory;

void ReadAndWriteFiles(benchmark::State& state)
{
    const std::string folder = ImageFixture::GetFullPairFolder().Path().string();
    std::vector<char> meta;
    std::vector<char> sample;
    for (auto _ : state)
    {
        FileCalls::Read(folder + "/META.IMG", meta);
        FileCalls::Read(folder + "/SAMPLE.IMG", sample);
        FileCalls::WriteFlushed(folder + "/META.IMG.copy", meta);
        FileCalls::WriteFlushed(folder + "/SAMPLE.IMG.copy", sample);
        FileCalls::FlushFolder(folder);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(meta.size() + sample.size()));
}

void LoadAndSave(benchmark::State& state)
{
    const stdext::tstring folder = ImageFixture::GetFullPairFolder().WidePath();
    SampleImage image;
    for (auto _ : state)
    {
        image.Load(folder);
        // Handing the data out for writing counts as an edit of the sound, so that the save writes both
        // files.
        image.GetSampleData();
        image.Save(folder);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleImage::SampleDataSize));
}

void ReplaceMetaImageSafely(benchmark::State& state)
{
    const TemporaryFolder folder;
    std::vector<char> meta;
    FileCalls::Read(ImageFixture::GetFullPairFolder().Path().string() + "/META.IMG", meta);
    for (auto _ : state)
    {
        FileCalls::ReplaceSafely(folder.Path().string(), "META.IMG", meta);
    }
}

// A rename saved as the shells save: the data model's save, which keeps the pair it replaces in the save
// history, and finds "SAMPLE.IMG" holding the data.
void SaveRecordsWithHistory(benchmark::State& state)
{
    const TemporaryFolder folder;
    const TemporaryFolder stateFolder;
    ImageFixture::WritePair(folder.WidePath(), ImageFixture::Shape{});
    MainDataModel model(Orbilex::Multimedia::AudioBackend::Virtual());
    model.SetSaveHistory(std::make_shared<SaveHistory>(HistorySettings(
        stateFolder.Path(), HistorySettings::DefaultGenerations, HistorySettings::DefaultBudget)));
    model.Load(folder.WidePath());
    int round = 0;
    for (auto _ : state)
    {
        model.GetSamples()[0]->SetName(round++ % 2 == 0 ? L"Renamed" : L"Named");
        model.OptimizeSamples();
        model.Save(folder.WidePath());
    }
}

BENCHMARK(ReadAndWriteFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSave)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceMetaImageSafely)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRecordsWithHistory)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Slowdown("ReadAndWriteFiles", "LoadAndSave", Bound::AtMost, 1.3,
                                               Clock::Real),
                       RatioReporter::Slowdown("ReplaceMetaImageSafely", "SaveRecordsWithHistory",
                                               Bound::AtMost, 1.5, Clock::Real))
