// The waveform view's redraw of the largest sample the image holds (16,777,212 points) at 1,600 pixel
// columns. The baseline finds each column's extremes by reading every one of its points, as a view without
// a pyramid must; the candidate is the view itself, which reads the block extremes it built once. Targets:
// the view redraws in under 16 ms (one frame at 60 Hz) and at least 20 times faster than the scan. Building
// the pyramid, once per sample, filter and data mode, is reported alongside.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "Binding/ErrorReporter.h"
#include "DataModels/SampleImage.h"
#include "OffscreenApplication.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Support/BenchmarkNames.h"
#include "Support/RatioReporter.h"
#include "TestSupport/TemporaryFolder.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/WaveformView.h"

namespace Velmora::Benchmarks
{
namespace
{

using Desktop::WaveformView;

constexpr std::uint32_t LargestSample = SampleImage::DataAreaSize;
constexpr int ViewWidth = 1600;
constexpr int ViewHeight = 300;

// A decaying chord, so that every column has a different extent.
void WriteLargestSample(const stdext::tstring& folder)
{
    SampleImage image;
    std::vector<float> wave(LargestSample);
    for (std::uint32_t point = 0; point < LargestSample; ++point)
    {
        const double time = static_cast<double>(point) / LargestSample;
        wave[point] = static_cast<float>(std::exp(-3.0 * time) *
                                         (0.5 * std::sin(0.013 * point) + 0.3 * std::sin(0.0071 * point)));
    }
    std::vector<std::uint8_t> data(LargestSample);
    image.EncodeSampleData(0, 0, wave.begin(), wave.end(), data.begin());
    const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, LargestSample / 2,
                                     LargestSample - 1, 0, 0, 0, 0, 0, 0, 0, 0, 2 * LargestSample,
                                     L"Largest");
    image.InsertSample(record, data.begin(), data.end(), 0);
    image.Save(folder);
}

// The view model with the pair open and the sample selected, and the view over it.
struct Scene
{
    Scene() : errorReporter(nullptr)
    {
        WriteLargestSample(folder.WidePath());
        auto token = viewModel.GetShowFolderBrowserDialogRequest().Raised().Subscribe(
            [this](auto& context)
            {
                context.SetSelectedPath(folder.WidePath());
                context.SetConfirmed(true);
            });
        viewModel.GetOpenCommand().Execute({});
        viewModel.GetShowFolderBrowserDialogRequest().Raised().Unsubscribe(token);
        view = std::make_unique<WaveformView>(viewModel, errorReporter);
        view->resize(ViewWidth, ViewHeight);
        viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
        view->ZoomToFit();
    }

    ~Scene()
    {
        view.reset();
        viewModel.Dispose();
    }

    TemporaryFolder folder;
    MainWindowViewModel viewModel{Orbilex::Multimedia::AudioBackend::Virtual()};
    Velmora::Desktop::ErrorReporter errorReporter;
    std::unique_ptr<WaveformView> view;
    QImage image{ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied};
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// Each column's extremes from all of its points, drawn as the view draws them.
void DrawByScanning(Scene& scene)
{
    const double pointsPerPixel = static_cast<double>(LargestSample) / ViewWidth;
    std::vector<QLineF> columns;
    columns.reserve(ViewWidth);
    for (int x = 0; x < ViewWidth; ++x)
    {
        const auto first = static_cast<int>(x * pointsPerPixel);
        const auto end = static_cast<int>((x + 1) * pointsPerPixel);
        double lowest = std::numeric_limits<double>::max();
        double highest = std::numeric_limits<double>::lowest();
        for (int address = first; address < end; ++address)
        {
            const double value = scene.viewModel.GetSampleData(address);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        columns.emplace_back(x + 0.5, (1.0 - highest) * ViewHeight / 2, x + 0.5,
                             (1.0 - lowest) * ViewHeight / 2);
    }
    QPainter painter(&scene.image);
    painter.fillRect(scene.image.rect(), Qt::black);
    painter.setPen(Qt::cyan);
    painter.drawLines(columns.data(), static_cast<int>(columns.size()));
}

void RedrawByScanning(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        DrawByScanning(scene);
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}

void RedrawFromPyramid(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        QPainter painter(&scene.image);
        scene.view->Paint(painter);
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}

// Switching between the decoded and the stored data builds the pyramid again before the redraw.
void BuildPyramidAndRedraw(benchmark::State& state)
{
    Scene& scene = GetScene();
    int mode = 0;
    for (auto _ : state)
    {
        mode = 1 - mode;
        scene.viewModel.SetSampleDataMode(mode);
        QPainter painter(&scene.image);
        scene.view->Paint(painter);
        benchmark::DoNotOptimize(scene.image.constBits());
    }
    scene.viewModel.SetSampleDataMode(0);
}

BENCHMARK(RedrawByScanning)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RedrawFromPyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildPyramidAndRedraw)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace Velmora::Benchmarks

int main(int argc, char** argv)
{
    using namespace Velmora::Benchmarks;
    const Velmora::Benchmarks::OffscreenApplication application(argc, argv);
    return RatioReporter::Run(
        argc, argv,
        {RatioReporter::SpeedUp("RedrawByScanning", "RedrawFromPyramid", 20.0),
         RatioReporter::Value("RedrawFromPyramid", "", RatioReporter::Bound::AtMost, 16.0),
         RatioReporter::Value("BuildPyramidAndRedraw", "", RatioReporter::Bound::None, 0.0)});
}
