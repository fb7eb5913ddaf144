#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QPoint>
#include <QWidget>

#include "Binding/ErrorReporter.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/MinMaxPyramid.h"

class QMenu;
class QTimer;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class PropertyBinding;

// The waveform of the selected sample over its whole data, decoded or as stored as SampleDataMode says,
// with the start, end, loop and eight offset addresses as markers whose labels never cover each other, the
// loop region shaded and a time ruler in seconds from the sample's start. A marker drags through the sample
// row's address setters as the editor panel sets them, so the row's bounds, the addresses it moves along
// and a linked pair's other side follow as there; its context menu moves it to a zero crossing (a linked
// pair's sides together, to a crossing of their sum) or plays from it; its tooltip gives its address absolute
// and from the start. The wheel scrolls, zooms with Ctrl held and zooms vertically with Shift. While the
// sample shown plays, a playhead follows playback, and the view pages along when it leaves the part shown.
//
// Each pixel column shows the least and greatest value of its points, read from a pyramid of block
// extremes built once per sample, data mode and filter, so a redraw costs the same for any length.
//
// Thread: the user-interface thread only. Lifecycle: lives no longer than the view model.
class WaveformView final : public QWidget
{
    Q_OBJECT

public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;
    using SampleViewModel = Core::ViewModels::SampleViewModel;
    using AddressField = SampleViewModel::AddressField;

    WaveformView(MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                 QWidget* parent = nullptr);
    ~WaveformView() override;

    QSize sizeHint() const override { return {800, 220}; }

    const std::shared_ptr<SampleViewModel>& GetSample() const { return sample; }

    // The view: how many points the sample's data has, which of them the left edge shows, and how many
    // points one pixel column holds.
    std::int64_t GetPointCount() const;
    double GetFirstPosition() const { return firstPosition; }
    double GetPointsPerPixel() const { return pointsPerPixel; }
    double GetVisiblePointCount() const { return pointsPerPixel * width(); }
    void ScrollTo(double position);
    // Zooms by factor (above 1 zooms in), keeping the point under x where it is.
    void ZoomBy(double factor, double x);
    void ZoomToFit();
    // Draws the wave factor times taller (above 1) or shorter, from full scale up to 64 times it.
    void ZoomAmplitudeBy(double factor);
    double GetAmplitudeScale() const { return amplitudeScale; }

    double ToX(std::uint32_t address) const;
    std::uint32_t ToAddress(double x) const;
    std::optional<AddressField> MarkerAt(QPoint point) const;
    // Where the marker's label is drawn.
    QRectF GetTabRect(AddressField field) const;
    // "Loop at 43200, start +43200 points, 0.900 s": the address absolute and from the sample's start.
    QString DescribeAddress(AddressField field) const;
    // The commands of a marker: the zero crossings on either side, and playback from it where the row
    // can play from that address.
    std::unique_ptr<QMenu> MakeMarkerMenu(AddressField field);

    // Where the playhead stands, none while the sample shown does not play.
    std::optional<std::uint32_t> GetPlayheadAddress() const { return playheadAddress; }

    // Draws the whole view; the benchmark calls it on an image.
    void Paint(QPainter& painter);

Q_SIGNALS:
    // The visible part changed (scrolled, zoomed, resized or another sample).
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the pyramid was built from; another value means the data shown has changed.
    struct DataKey
    {
        const SampleViewModel* sample = nullptr;
        int sampleDataMode = 0;
        double filterCoefficient1 = 0.0;
        double filterCoefficient2 = 0.0;
        std::uint32_t actualStartAddress = 0;
        std::uint32_t actualEndAddress = 0;

        friend bool operator==(const DataKey&, const DataKey&) = default;
    };

    void OnSelectedSampleChanged();
    DataKey GetDataKey() const;
    void BuildPyramidIfStale();
    void ClampView();
    QRectF GetWaveArea() const;
    double ToY(double value) const;
    void DrawWave(QPainter& painter);
    void DrawMarkers(QPainter& painter) const;
    void DrawRuler(QPainter& painter) const;
    double GetSamplingRate() const;
    void DragMarkerTo(double x);
    // Reads where playback stands; the timer runs while playback is enabled.
    void UpdatePlayhead();
    void UpdatePlayheadTimer();
    void DrawPlayhead(QPainter& painter) const;

    MainWindowViewModel& viewModel;
    const ErrorReporter& errorReporter;
    std::shared_ptr<SampleViewModel> sample;
    PropertyBinding* sampleBinding = nullptr;
    MinMaxPyramid pyramid;
    DataKey pyramidKey;
    double firstPosition = 0.0;
    double pointsPerPixel = 1.0;
    double amplitudeScale = 1.0;
    std::optional<AddressField> draggedMarker;
    // A drag is one step of undo, however many moves it takes.
    std::optional<Core::ViewModels::EditStepScope> dragStep;
    std::optional<QPointF> panStart;
    double panStartPosition = 0.0;
    QTimer* playheadTimer;
    std::optional<std::uint32_t> playheadAddress;
};

} // namespace Velmora::Desktop
