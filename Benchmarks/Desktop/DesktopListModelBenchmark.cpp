// The sample and multisample lists of the main window over the full generated image (4,000 samples, 500
// multisamples): opening the pair and clearing it (New) with the lists following the view model, each
// against the bare view model, and a one-row change (a renamed sample) reaching the list. The lists add and
// remove rows as the view model announces them, a whole list at once, and gather the rows' announcements
// into one change per pass of the event loop, so they may add at most half again to the view model's own
// time; a rename reaches the list in under 1 ms.
#include <memory>

#include <QTableView>

#include <benchmark/benchmark.h>

#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"
#include "OffscreenApplication.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/ImageFixture.h"
#include "Support/RatioReporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/MultisamplePane.h"
#include "Windows/SamplePane.h"

namespace Velmora::Benchmarks
{
namespace
{

// A view model, with or without the main window's two lists over it.
class Session
{
public:
    explicit Session(bool hasLists) : errorReporter(nullptr)
    {
        token = viewModel.GetShowFolderBrowserDialogRequest().Raised().Subscribe(
            [](auto& context)
            {
                context.SetSelectedPath(ImageFixture::GetFullPairFolder().WidePath());
                context.SetConfirmed(true);
            });
        if (hasLists)
        {
            binding = std::make_unique<Velmora::Desktop::PropertyBinding>(viewModel);
            samples = std::make_unique<Velmora::Desktop::SamplePane>(viewModel, *binding, errorReporter);
            multisamples =
                std::make_unique<Velmora::Desktop::MultisamplePane>(viewModel, *binding, errorReporter);
            samples->resize(600, 800);
            multisamples->resize(300, 800);
        }
    }

    ~Session()
    {
        viewModel.GetShowFolderBrowserDialogRequest().Raised().Unsubscribe(token);
        multisamples.reset();
        samples.reset();
        binding.reset();
        viewModel.Dispose();
    }

    void Open()
    {
        viewModel.GetOpenCommand().Execute({});
        QCoreApplication::processEvents();
    }

    MainWindowViewModel& GetViewModel() { return viewModel; }

private:
    MainWindowViewModel viewModel{Orbilex::Multimedia::AudioBackend::Virtual()};
    Velmora::Desktop::ErrorReporter errorReporter;
    Tarvenel::ComponentModel::EventToken token;
    std::unique_ptr<Velmora::Desktop::PropertyBinding> binding;
    std::unique_ptr<Velmora::Desktop::SamplePane> samples;
    std::unique_ptr<Velmora::Desktop::MultisamplePane> multisamples;
};

void Open(benchmark::State& state, bool hasLists)
{
    ImageFixture::GetFullPairFolder();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session>(hasLists);
        state.ResumeTiming();
        session->Open();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

// New takes every row away: one removal per list, which the lists show as one reset.
void New(benchmark::State& state, bool hasLists)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session>(hasLists);
        session->Open();
        state.ResumeTiming();
        session->GetViewModel().GetNewCommand().Execute({});
        QCoreApplication::processEvents();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

void NewBareViewModel(benchmark::State& state)
{
    New(state, false);
}

void NewWithLists(benchmark::State& state)
{
    New(state, true);
}

void OpenBareViewModel(benchmark::State& state)
{
    Open(state, false);
}

void OpenWithLists(benchmark::State& state)
{
    Open(state, true);
}

// Renames the first sample back and forth; the list shows each name once the event loop has run.
void RenameWithLists(benchmark::State& state)
{
    Session session(true);
    session.Open();
    auto& sample = *session.GetViewModel().GetSamples()[0];
    int name = 0;
    for (auto _ : state)
    {
        sample.SetName(++name % 2 == 0 ? L"Even" : L"Odd");
        QCoreApplication::processEvents();
    }
}

BENCHMARK(OpenBareViewModel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenWithLists)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NewBareViewModel)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(NewWithLists)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RenameWithLists)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora::Benchmarks

int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    const Velmora::Benchmarks::OffscreenApplication application(argc, argv);
    return RatioReporter::Run(
        argc, argv,
        {RatioReporter::Slowdown("OpenBareViewModel", "OpenWithLists", RatioReporter::Bound::AtMost, 1.5),
         RatioReporter::Slowdown("NewBareViewModel", "NewWithLists", RatioReporter::Bound::AtMost, 1.5),
         RatioReporter::Value("RenameWithLists", "", RatioReporter::Bound::AtMost, 1.0)});
}
