// A row inserted at the front of the main window's sample list: the copy of sample 0 goes in at position 1,
// so every later row moves down one and announces its new Number, which a follower of each row reads, as a
// view does. On generated images of 4,000 (the full image) and 32,000 samples, each with 500 multisamples
// of 20 zones. Each iteration times one copy; removing it afterwards is not measured. Target: the time grows
// linearly with the rows that move, at most 10 times for 8 times the rows (a row number found by a search
// through the list would make it 64 times).
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/ImageFixture.h"
#include "Support/RatioReporter.h"
#include "TestSupport/TemporaryFolder.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Benchmarks
{
namespace
{

using Core::ViewModels::SampleViewModel;

constexpr std::array<int, 2> SampleCounts{4000, 32000};
constexpr int Iterations = 50;

// The main window view model over a generated pair, with a follower on every sample row that reads the
// row's Number whenever it is announced.
class Session
{
public:
    explicit Session(int sampleCount)
    {
        ImageFixture::Shape shape;
        shape.sampleCount = sampleCount;
        ImageFixture::WritePair(folder.WidePath(), shape);
        openToken = viewModel.GetShowFolderBrowserDialogRequest().Raised().Subscribe(
            [this](auto& context)
            {
                context.SetSelectedPath(folder.WidePath());
                context.SetConfirmed(true);
            });
        viewModel.GetOpenCommand().Execute({});
        for (const auto& row : viewModel.GetSamples())
        {
            Follow(row);
        }
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session()
    {
        for (const auto& [row, token] : followers)
        {
            row->PropertyChanged().Unsubscribe(token);
        }
        viewModel.GetShowFolderBrowserDialogRequest().Raised().Unsubscribe(openToken);
        viewModel.Dispose();
    }

    MainWindowViewModel& GetViewModel() { return viewModel; }
    long GetNumbersRead() const { return numbersRead; }

private:
    void Follow(const std::shared_ptr<SampleViewModel>& row)
    {
        const auto token = row->PropertyChanged().Subscribe(
            [this, row = row.get()](Tarvenel::ComponentModel::BindableBase&,
                                    const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
            {
                if (e.GetPropertyName() == L"Number")
                {
                    numbersRead += row->GetNumber();
                }
            });
        followers.emplace_back(row, token);
    }

    TemporaryFolder folder;
    MainWindowViewModel viewModel{Orbilex::Multimedia::AudioBackend::Virtual()};
    Tarvenel::ComponentModel::EventToken openToken;
    std::vector<std::pair<std::shared_ptr<SampleViewModel>, Tarvenel::ComponentModel::EventToken>> followers;
    long numbersRead = 0;
};

void CopyFirstSample(benchmark::State& state)
{
    Session session(static_cast<int>(state.range(0)));
    MainWindowViewModel& viewModel = session.GetViewModel();
    for (auto _ : state)
    {
        viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
        const auto start = std::chrono::steady_clock::now();
        viewModel.GetCopySampleCommand().Execute({});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        viewModel.SetSelectedSample(viewModel.GetSamples()[1]);
        viewModel.GetRemoveSampleCommand().Execute({});
    }
    benchmark::DoNotOptimize(session.GetNumbersRead());
}

} // namespace

BENCHMARK(CopyFirstSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Iterations)
    ->Arg(SampleCounts.front())
    ->Arg(SampleCounts.back());

} // namespace Velmora::Benchmarks

VELMORA_BENCHMARK_MAIN(RatioReporter::Slowdown("CopyFirstSample/4000", "CopyFirstSample/32000", Bound::AtMost,
                                               10.0, Clock::Real))
