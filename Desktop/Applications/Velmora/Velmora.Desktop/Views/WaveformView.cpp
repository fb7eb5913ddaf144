/*
 * Draws the selected sample's wave with its address markers, playhead and time ruler, and lets the
 * mouse drag markers, scroll and zoom. The horizontal view is held in firstPosition, counted in
 * points from the sample's actual start address, and pointsPerPixel; ToX and ToAddress convert
 * through them, and ClampView brings them back into range after a change. Property notifications
 * and a timer ask for repaints, and painting rebuilds the pyramid of wave data only when its key
 * no longer matches. Marker edits go through the view model, from where the new address is read
 * back for drawing.
 */
#include "Views/WaveformView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "Binding/CommandBinding.h"
#include "Binding/PropertyBinding.h"
#include "DataModels/SampleImage.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Views/MarkerLabelLayout.h"
#include "Views/TimeRuler.h"

namespace Velmora::Desktop
{
namespace
{

using AddressField = WaveformView::AddressField;
using SampleViewModel = WaveformView::SampleViewModel;
using PlaybackCommand = SampleViewModel::ICommand& (SampleViewModel::*)();

// The bands above and below the wave that hold the markers' tabs, and the time ruler beneath them.
constexpr double TopBand = 18.0;
constexpr double BottomBand = 16.0;
constexpr double RulerBand = 16.0;
constexpr double TabWidth = 14.0;
// How far from a marker's line a press still takes the marker.
constexpr double GrabDistance = 4.0;
// At most this many pixels per point when zoomed in.
constexpr double LeastPointsPerPixel = 1.0 / 64.0;
constexpr double WheelZoomStep = 1.25;
constexpr double WheelScrollFraction = 0.1;
// Vertical zoom: a quiet sample can be drawn up to this many times its full-scale height.
constexpr double GreatestAmplitudeScale = 64.0;

// What the view knows of one address field: how its tab looks, which band holds it, and which
// command plays from it. A null playback leaves the play entry out of the marker's menu.
struct Marker
{
    AddressField field;
    const char* label;
    // As the editor names the field.
    const char* name;
    QColor color;
    bool isBelow;
    PlaybackCommand playback;
};

// The rows have to follow the order of AddressField's values, because MarkerOf uses the value as
// an index. The order also settles overlaps: MarkerAt returns the first row that matches.
const std::array<Marker, SampleViewModel::AddressFieldCount> Markers{{
    {AddressField::Start, "S", "Start", QColor(0x4c, 0xaf, 0x50), false,
     &SampleViewModel::GetStartSamplePlaybackFromStartAddressCommand},
    {AddressField::End, "E", "End", QColor(0xe5, 0x39, 0x35), false, nullptr},
    {AddressField::Loop, "L", "Loop", QColor(0xfd, 0xd8, 0x35), true, nullptr},
    {AddressField::Offset1, "1", "Offset 1", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset1AddressCommand},
    {AddressField::Offset2, "2", "Offset 2", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset2AddressCommand},
    {AddressField::Offset3, "3", "Offset 3", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset3AddressCommand},
    {AddressField::Offset4, "4", "Offset 4", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset4AddressCommand},
    {AddressField::Offset5, "5", "Offset 5", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset5AddressCommand},
    {AddressField::Offset6, "6", "Offset 6", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset6AddressCommand},
    {AddressField::Offset7, "7", "Offset 7", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset7AddressCommand},
    {AddressField::Offset8, "8", "Offset 8", QColor(0xff, 0x98, 0x00), false,
     &SampleViewModel::GetStartSamplePlaybackFromOffset8AddressCommand},
}};

const QColor Background(0x10, 0x18, 0x20);
// The fourth number is the opacity, 110 of 255, so the wave stays visible under the shade.
const QColor UnplayedShade(0, 0, 0, 110);
const QColor WaveColor(0x7f, 0xd1, 0xff);
const QColor ZeroLineColor(0x50, 0x5a, 0x64);
const QColor LoopShade(0xfd, 0xd8, 0x35, 36);
const QColor RulerColor(0xa0, 0xaa, 0xb4);
const QColor PlayheadColor(0xff, 0xff, 0xff);
// About as often as a screen redraws; the position is read, never announced.
constexpr int PlayheadIntervalMilliseconds = 30;
// A playhead that leaves the view brings this fraction of the view before it into sight.
constexpr double PlayheadLeadFraction = 0.05;

const Marker& MarkerOf(AddressField field)
{
    return Markers[static_cast<std::size_t>(field)];
}

} // namespace

WaveformView::WaveformView(MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                           QWidget* parent)
    : QWidget(parent), viewModel(viewModel), errorReporter(errorReporter), playheadTimer(new QTimer(this))
{
    setMinimumHeight(120);
    playheadTimer->setInterval(PlayheadIntervalMilliseconds);
    connect(playheadTimer, &QTimer::timeout, this, [this] { UpdatePlayhead(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, moves would arrive only while a button is down, and the cursor and tooltip
    // could not follow the markers.
    setMouseTracking(true);
    auto* binding = new PropertyBinding(viewModel, {}, this);
    binding->On({L"SelectedSample"}, this, [this] { OnSelectedSampleChanged(); });
    binding->On({L"SampleDataMode"}, this, [this] { update(); });
    binding->On({L"IsSamplePlaybackEnabled"}, this, [this] { UpdatePlayheadTimer(); });
    // A sample selected before this view existed is bound and fitted here; with none selected the
    // call returns at once.
    OnSelectedSampleChanged();
    UpdatePlayheadTimer();
}

WaveformView::~WaveformView() = default;

std::int64_t WaveformView::GetPointCount() const
{
    if (!sample || sample->GetActualEndAddress() < sample->GetActualStartAddress())
    {
        return 0;
    }
    // Both ends belong to the sample, so addresses 100 to 199 make 100 points. Widening to 64 bits
    // first keeps the arithmetic from wrapping.
    return std::int64_t{sample->GetActualEndAddress()} - sample->GetActualStartAddress() + 1;
}

void WaveformView::OnSelectedSampleChanged()
{
    // A notification that names the sample already shown must not throw away the user's zoom,
    // scroll position or drag.
    if (viewModel.GetSelectedSample() == sample)
    {
        return;
    }
    // A drag belongs to the sample it began on. Left running, it would write its next address into
    // the newly selected one.
    draggedMarker.reset();
    dragStep.reset();
    // The old binding goes before the new one is made; it is a child of this widget and would
    // otherwise go on asking for repaints for a sample no longer shown.
    delete sampleBinding;
    sampleBinding = nullptr;
    sample = viewModel.GetSelectedSample();
    if (sample)
    {
        sampleBinding = new PropertyBinding(*sample, sample, this);
        connect(sampleBinding, &PropertyBinding::propertyChanged, this, [this] { update(); });
    }
    // The scroll position counts from the old sample's start and the scale from its length, so
    // neither means anything for the new one.
    ZoomToFit();
    UpdatePlayhead();
}

void WaveformView::UpdatePlayheadTimer()
{
    if (viewModel.IsSamplePlaybackEnabled())
    {
        playheadTimer->start();
    }
    else
    {
        playheadTimer->stop();
    }
    // Needed on stopping too: no further tick will come, and this call is what removes the last
    // playhead line.
    UpdatePlayhead();
}

void WaveformView::UpdatePlayhead()
{
    // Without a sample or without playback the address is empty, which takes the line off the
    // view.
    const std::optional<std::uint32_t> address = sample && viewModel.IsSamplePlaybackEnabled()
                                                     ? viewModel.GetPlaybackAddress(sample->GetNumber())
                                                     : std::nullopt;
    // The timer ticks whether or not the position moved; an unchanged one costs no repaint.
    if (address == playheadAddress)
    {
        return;
    }
    playheadAddress = address;
    if (playheadAddress && GetPointCount() > 0)
    {
        const double x = ToX(*playheadAddress);
        if (x < 0.0 || x >= width())
        {
            // With 1000 points visible and the playhead at point 5000, the view starts at 4950, so
            // the playhead stands 5% in from the left. Near the sample's end ScrollTo holds the
            // view back and the playhead stands further right.
            ScrollTo(static_cast<double>(*playheadAddress) -
                     static_cast<double>(sample->GetActualStartAddress()) -
                     PlayheadLeadFraction * GetVisiblePointCount());
        }
    }
    update();
}

// Gathers what the drawn values are taken to depend on: the sample, the data mode, both filter
// coefficients and the address bounds. Anything else that comes to alter GetSampleData's results
// has to join the key, or the old wave stays on screen.
WaveformView::DataKey WaveformView::GetDataKey() const
{
    if (!sample)
    {
        return {};
    }
    return {sample.get(),
            viewModel.GetSampleDataMode(),
            sample->GetFilterCoefficient1(),
            sample->GetFilterCoefficient2(),
            sample->GetActualStartAddress(),
            sample->GetActualEndAddress()};
}

void WaveformView::BuildPyramidIfStale()
{
    const DataKey key = GetDataKey();
    if (key == pyramidKey && pyramid.GetCount() == GetPointCount())
    {
        return;
    }
    pyramidKey = key;
    const auto first = static_cast<std::int64_t>(key.actualStartAddress);
    MainWindowViewModel* const source = &viewModel;
    // The pyramid counts from 0 at the actual start address, so the reader adds that address back
    // before asking for data.
    pyramid.Build(GetPointCount(), [source, first](std::int64_t position)
                  { return static_cast<float>(source->GetSampleData(static_cast<int>(first + position))); });
}

// Callers may pass a position outside the sample, as a pan or the playhead does; ClampView brings
// it back before anyone is told.
void WaveformView::ScrollTo(double position)
{
    firstPosition = position;
    ClampView();
    update();
    Q_EMIT viewChanged();
}

void WaveformView::ZoomBy(double factor, double x)
{
    // The point under x stays under x. From position 1000 at 10 points per pixel, x = 50 is point
    // 1500; a factor of 2 gives 5 points per pixel and a first position of 1500 - 250 = 1250. Only
    // at the limits does ClampView shift it.
    const double anchor = firstPosition + x * pointsPerPixel;
    pointsPerPixel /= factor;
    firstPosition = anchor - x * pointsPerPixel;
    ClampView();
    update();
    Q_EMIT viewChanged();
}

void WaveformView::ZoomToFit()
{
    firstPosition = 0.0;
    // 44100 points over 882 pixels give 50 points per pixel. Ten points would give about 0.011,
    // which is lifted to 1/64, so they take up 640 pixels and leave the rest empty.
    pointsPerPixel =
        std::max<double>(static_cast<double>(GetPointCount()) / std::max(1, width()), LeastPointsPerPixel);
    ClampView();
    update();
    Q_EMIT viewChanged();
}

void WaveformView::ClampView()
{
    const auto count = static_cast<double>(GetPointCount());
    // Fit is the widest view allowed and is never below the least scale, which std::clamp needs,
    // as its bounds must be in order. The inner max below does the same for a sample shorter than
    // the view.
    const double fit = std::max(count / std::max(1, width()), LeastPointsPerPixel);
    pointsPerPixel = std::clamp(pointsPerPixel, LeastPointsPerPixel, fit);
    firstPosition = std::clamp(firstPosition, 0.0, std::max(0.0, count - GetVisiblePointCount()));
}

double WaveformView::ToX(std::uint32_t address) const
{
    const double position = static_cast<double>(address) - (sample ? sample->GetActualStartAddress() : 0);
    // The centre of the point's column, so that a marker sits on the point it names.
    return (position - firstPosition + 0.5) / pointsPerPixel;
}

std::uint32_t WaveformView::ToAddress(double x) const
{
    if (!sample)
    {
        return 0;
    }
    const double position = std::floor(firstPosition + x * pointsPerPixel);
    const double last = static_cast<double>(std::max<std::int64_t>(GetPointCount() - 1, 0));
    return sample->GetActualStartAddress() + static_cast<std::uint32_t>(std::clamp(position, 0.0, last));
}

QRectF WaveformView::GetWaveArea() const
{
    // The height stays at least 1 even when the widget is lower than its three bands together.
    return QRectF(0.0, TopBand, width(), std::max(1.0, height() - TopBand - BottomBand - RulerBand));
}

double WaveformView::ToY(double value) const
{
    const QRectF area = GetWaveArea();
    // Full scale takes 48% of the height either way, which leaves a small gap at top and bottom.
    // In an area 100 high, 0.25 at a scale of 2 lies 24 pixels above the centre; louder values
    // flatten at the limit.
    return area.center().y() - std::clamp(value * amplitudeScale, -1.0, 1.0) * area.height() * 0.48;
}

void WaveformView::ZoomAmplitudeBy(double factor)
{
    // The lower limit of 1 means a wave is never drawn smaller than at full scale.
    amplitudeScale = std::clamp(amplitudeScale * factor, 1.0, GreatestAmplitudeScale);
    update();
}

// Needs a selected sample, as it reads the addresses of the whole band; MarkerAt and Paint check
// for one first.
QRectF WaveformView::GetTabRect(AddressField field) const
{
    // The tabs of one band are laid out together, so that markers close together keep every label readable.
    const bool isBelow = MarkerOf(field).isBelow;
    std::vector<double> centres;
    std::size_t wanted = 0;
    for (const Marker& marker : Markers)
    {
        if (marker.isBelow == isBelow)
        {
            // The size before the push is the index the marker is about to get, and Place's result
            // is read at that same index.
            wanted = marker.field == field ? centres.size() : wanted;
            centres.push_back(ToX(sample->GetAddress(marker.field)));
        }
    }
    const double left = MarkerLabelLayout::Place(centres, TabWidth, width())[wanted];
    return isBelow ? QRectF(left, height() - RulerBand - BottomBand, TabWidth, BottomBand)
                   : QRectF(left, 0, TabWidth, TopBand - 2);
}

// Needs a selected sample.
double WaveformView::GetSamplingRate() const
{
    return Core::DataModels::SampleImage::ConvertPitchToSamplingRate(sample->GetPitch());
}

QString WaveformView::DescribeAddress(AddressField field) const
{
    const std::uint32_t address = sample->GetAddress(field);
    // Measured as a double because an address may lie before the start. With a start of 2000,
    // address 1500 reads as 500 points with a minus, and at 44100 points a second as -0.011 s.
    const double fromStart = static_cast<double>(address) - sample->GetStartAddress();
    return tr("%1 at %2, start %3 %4 points, %5")
        .arg(tr(MarkerOf(field).name))
        .arg(address)
        .arg(fromStart < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(fromStart), 0, 'f', 0)
        .arg(TimeRuler::Format(fromStart / GetSamplingRate(), 0.001));
}

std::optional<AddressField> WaveformView::MarkerAt(QPoint point) const
{
    if (!sample)
    {
        return std::nullopt;
    }
    // Tabs are tried in a pass of their own before the lines, so a press on a tab takes its marker
    // even where another marker's line runs close by.
    for (const Marker& marker : Markers)
    {
        if (GetTabRect(marker.field).contains(point))
        {
            return marker.field;
        }
    }
    for (const Marker& marker : Markers)
    {
        // Only the horizontal distance counts, so the line can be taken at any height. Of several
        // lines within reach the first in the table wins, not the nearest.
        if (std::abs(point.x() - ToX(sample->GetAddress(marker.field))) <= GrabDistance)
        {
            return marker.field;
        }
    }
    return std::nullopt;
}

// Builds the menu for one marker and hands it to the caller, who has to keep it alive while it is
// open. Needs a selected sample.
std::unique_ptr<QMenu> WaveformView::MakeMarkerMenu(AddressField field)
{
    auto menu = std::make_unique<QMenu>(this);
    const auto addCommand = [&](const QString& text, SampleViewModel::ICommand& command)
    {
        QAction* action = menu->addAction(text);
        new CommandBinding(*action, errorReporter, &command, sample);
    };
    const bool isLinked = viewModel.IsSampleLinked(sample->GetNumber());
    // A linked pair's sides move together, to a crossing of their sum.
    const auto addZeroCross = [&](const QString& text, const QString& linkedText, bool isPrevious)
    {
        SampleViewModel::ICommand& command =
            isPrevious ? sample->GetMoveAddressToPreviousZeroCrossPointCommand(field)
                       : sample->GetMoveAddressToNextZeroCrossPointCommand(field);
        if (!isLinked)
        {
            addCommand(text, command);
            return;
        }
        // For a linked pair the command only tells whether the entry is enabled, read once as the
        // menu is built; the move itself goes through the view model, which is given the sample
        // and the field.
        QAction* action = menu->addAction(linkedText);
        action->setEnabled(command.CanExecute({}));
        // Field and direction are captured by value, since the entry is triggered after this
        // function has returned.
        connect(action, &QAction::triggered, this,
                [this, field, isPrevious]
                {
                    errorReporter.Run(
                        [&] {
                            viewModel.MoveSampleAddressToZeroCross(
                                *sample, SampleViewModel::RecordFieldOf(field), isPrevious);
                        });
                    update();
                });
    };
    addZeroCross(tr("Move to previous zero crossing"), tr("Move both sides to the previous zero crossing"),
                 true);
    addZeroCross(tr("Move to next zero crossing"), tr("Move both sides to the next zero crossing"), false);
    // End and Loop have no playback command and get neither the separator nor the entry.
    if (const PlaybackCommand playback = MarkerOf(field).playback)
    {
        menu->addSeparator();
        addCommand(tr("Play from here"), ((*sample).*playback)());
    }
    return menu;
}

void WaveformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

// Paints from back to front: the wave, the shades over it, then markers, playhead and ruler, so
// that no shade dims a marker. The helpers called below rely on the check for a sample made here.
void WaveformView::Paint(QPainter& painter)
{
    painter.fillRect(rect(), Background);
    if (!sample || GetPointCount() == 0)
    {
        painter.setPen(ZeroLineColor.lighter(180));
        painter.drawText(rect(), Qt::AlignCenter, tr("No sample selected"));
        return;
    }
    // Both calls are needed at this point because a property change only asks for a repaint: the
    // data may differ and the sample may have become shorter since the view was last clamped.
    BuildPyramidIfStale();
    ClampView();
    const QRectF area = GetWaveArea();
    painter.setPen(ZeroLineColor);
    painter.drawLine(QPointF(0, area.center().y()), QPointF(width(), area.center().y()));
    DrawWave(painter);
    // What lies outside start and end belongs to the sample's data but does not play.
    painter.fillRect(
        QRectF(0, area.top(), std::max(0.0, ToX(sample->GetStartAddress()) - 0.5), area.height()),
        UnplayedShade);
    // ToX gives the centre of a point's column; at one point per pixel the half pixel reaches its
    // right edge, which leaves the end point itself unshaded.
    const double endX = ToX(sample->GetEndAddress()) + 0.5;
    painter.fillRect(QRectF(endX, area.top(), std::max(0.0, width() - endX), area.height()), UnplayedShade);
    // What repeats while the key is held.
    if (!sample->GetOneShot())
    {
        const double loopX = ToX(sample->GetLoopAddress()) - 0.5;
        // The max leaves the shade empty when the loop address lies beyond the end.
        painter.fillRect(QRectF(loopX, area.top(), std::max(0.0, endX - loopX), area.height()), LoopShade);
    }
    DrawMarkers(painter);
    DrawPlayhead(painter);
    DrawRuler(painter);
}

void WaveformView::DrawPlayhead(QPainter& painter) const
{
    if (!playheadAddress)
    {
        return;
    }
    const double x = ToX(*playheadAddress);
    painter.setPen(QPen(PlayheadColor, 1.0));
    // Runs through the lower band down to the ruler, while the markers' lines stop above that
    // band.
    painter.drawLine(QPointF(x, TopBand), QPointF(x, height() - RulerBand));
}

void WaveformView::DrawRuler(QPainter& painter) const
{
    // Time counts from the sample's start, where it begins to play.
    const double rate = GetSamplingRate();
    // Negative while the view begins before the start address: with the actual start at 0, the
    // start at 4410 and a rate of 44100, the left edge reads -0.1 seconds.
    const double firstSeconds =
        (sample->GetActualStartAddress() + firstPosition - static_cast<double>(sample->GetStartAddress())) /
        rate;
    const double top = height() - RulerBand;
    painter.setPen(RulerColor);
    painter.drawLine(QPointF(0, top), QPointF(width(), top));
    for (const TimeRuler::Tick& tick : TimeRuler::Ticks(firstSeconds, pointsPerPixel / rate, width()))
    {
        painter.drawLine(QPointF(tick.x, top), QPointF(tick.x, top + 4));
        // The label's box is narrower than the least distance between ticks, so neighbouring
        // labels cannot overlap.
        painter.drawText(QRectF(tick.x + 2, top, TimeRuler::LeastTickDistance - 4, RulerBand),
                         Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    }
}

void WaveformView::DrawWave(QPainter& painter)
{
    const std::int64_t count = GetPointCount();
    painter.setPen(WaveColor);
    // With at least one point per pixel, a column is a vertical line from the lowest to the
    // highest of its points, which the pyramid supplies as a range. A peak between two pixels
    // therefore still shows.
    if (pointsPerPixel >= 1.0)
    {
        std::vector<QLineF> columns;
        columns.reserve(static_cast<std::size_t>(width()));
        for (int x = 0; x < width(); ++x)
        {
            const auto first = static_cast<std::int64_t>(firstPosition + x * pointsPerPixel);
            // A column ends where the next begins, so no point is skipped. At 2.5 points per pixel
            // from position 0, column 0 takes points 0 and 1, column 1 takes 2 to 4.
            const auto end =
                std::max(first + 1, static_cast<std::int64_t>(firstPosition + (x + 1) * pointsPerPixel));
            if (first >= count)
            {
                break;
            }
            // The last column may reach past the sample, so its range is cut at the count.
            const MinMaxPyramid::Range range = pyramid.Query(first, std::min(end, count));
            const double top = ToY(range.maximum);
            // A flat column still shows as one pixel.
            columns.emplace_back(x + 0.5, top, x + 0.5, std::max(ToY(range.minimum), top + 1.0));
        }
        painter.drawLines(columns.data(), static_cast<int>(columns.size()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF line;
    const auto first = static_cast<std::int64_t>(firstPosition);
    // One point more than fits is included, so that the line runs on to the edge instead of
    // stopping short of it.
    const auto last =
        std::min(count - 1, static_cast<std::int64_t>(firstPosition + GetVisiblePointCount()) + 1);
    for (std::int64_t position = first; position <= last; ++position)
    {
        // For a range of one point the maximum is the value itself.
        const double value = pyramid.Query(position, position + 1).maximum;
        line.append({(static_cast<double>(position) - firstPosition + 0.5) / pointsPerPixel, ToY(value)});
    }
    painter.drawPolyline(line);
    // Below 0.25 points per pixel the points are more than 4 pixels apart, enough for dots 4
    // pixels wide not to merge.
    if (pointsPerPixel < 0.25)
    {
        painter.setBrush(WaveColor);
        for (const QPointF& point : line)
        {
            painter.drawEllipse(point, 2.0, 2.0);
        }
    }
    // The painter is shared with the drawing that follows, whose straight lines should stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void WaveformView::DrawMarkers(QPainter& painter) const
{
    for (const Marker& marker : Markers)
    {
        const double x = ToX(sample->GetAddress(marker.field));
        // Skips a marker only when it is more than a tab's width out of view.
        if (x < -TabWidth || x > width() + TabWidth)
        {
            continue;
        }
        // Without a drag the optional is empty and equals no field, so the lines are then all
        // thin.
        painter.setPen(QPen(marker.color, marker.field == draggedMarker ? 2.0 : 1.0));
        painter.drawLine(QPointF(x, TopBand), QPointF(x, height() - RulerBand - BottomBand));
        const QRectF tab = GetTabRect(marker.field);
        // A tab pushed aside by its neighbours points to its line.
        const double edge = marker.isBelow ? tab.top() : tab.bottom();
        painter.drawLine(QPointF(tab.center().x(), edge), QPointF(x, marker.isBelow ? edge - 2 : edge + 2));
        painter.fillRect(tab, marker.color);
        painter.setPen(Qt::black);
        painter.drawText(tab, Qt::AlignCenter, QString::fromLatin1(marker.label));
    }
}

void WaveformView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Judged with the old width, before anything is clamped: 1000 points at 2 per pixel filled an
    // old width of 500, so the whole sample was in view and stays so at the new size.
    const bool wasFitted =
        firstPosition == 0.0 && pointsPerPixel * event->oldSize().width() >= GetPointCount();
    // On the first resize there is no valid old size, and an earlier fit did not know the real
    // width.
    if (wasFitted || event->oldSize().width() <= 0)
    {
        ZoomToFit();
        return;
    }
    // A view the user has zoomed or scrolled keeps its scale and position as far as the new width
    // allows.
    ClampView();
    Q_EMIT viewChanged();
}

void WaveformView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !sample)
    {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press either takes a marker or begins a pan. The move handler tells the two apart by which
    // of draggedMarker and panStart is set.
    draggedMarker = MarkerAt(event->position().toPoint());
    if (draggedMarker)
    {
        // Named by the first move's setter.
        dragStep.emplace(viewModel, stdext::tstring());
    }
    else
    {
        panStart = event->position();
        panStartPosition = firstPosition;
    }
    update();
}

void WaveformView::mouseMoveEvent(QMouseEvent* event)
{
    if (draggedMarker)
    {
        DragMarkerTo(event->position().x());
        return;
    }
    if (panStart)
    {
        // Measured from where the press began, not from the last move, so a pan that was held at
        // the sample's end does not drift when the pointer comes back. Ten pixels to the right at
        // 5 points per pixel show the wave 50 points earlier.
        ScrollTo(panStartPosition - (event->position().x() - panStart->x()) * pointsPerPixel);
        return;
    }
    const std::optional<AddressField> marker = MarkerAt(event->position().toPoint());
    setCursor(marker ? Qt::SizeHorCursor : Qt::ArrowCursor);
    setToolTip(marker ? DescribeAddress(*marker) : QString());
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event)
{
    if (draggedMarker)
    {
        // The release position may differ from that of the last move, so it is applied before the
        // drag is cleared.
        DragMarkerTo(event->position().x());
    }
    draggedMarker.reset();
    // dragStep was made at the press and is kept until here, so it spans the edits of the whole
    // drag.
    dragStep.reset();
    panStart.reset();
    update();
}

// Needs a marker being dragged, which implies a selected sample: the press checks for one, and a
// change of selection ends the drag.
void WaveformView::DragMarkerTo(double x)
{
    const AddressField field = *draggedMarker;
    const std::uint32_t address = ToAddress(x);
    // A move that stays on the same point makes no edit.
    if (address == sample->GetAddress(field))
    {
        return;
    }
    // As the editor panel sets it: a linked pair's other side follows.
    const std::exception_ptr error = ErrorReporter::Capture(
        [&] { viewModel.EditSample(*sample, SampleViewModel::RecordFieldOf(field), address); });
    if (error)
    {
        // One message for a refused drag, not one per mouse move.
        draggedMarker.reset();
        dragStep.reset();
        // Comes after the drag has been cleared, so a mouse move handled during the report edits
        // nothing more.
        errorReporter.Report(error);
    }
    update();
}

void WaveformView::wheelEvent(QWheelEvent* event)
{
    // Qt counts 120 for one notch of a common wheel; finer devices send less, which gives
    // fractions of a notch.
    const double notches = event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ControlModifier)
    {
        // As a power, fractions add up properly: one notch up multiplies by 1.25, one down by 0.8,
        // and two halves make exactly one whole step.
        ZoomBy(std::pow(WheelZoomStep, notches), event->position().x());
    }
    else if (event->modifiers() & Qt::ShiftModifier)
    {
        ZoomAmplitudeBy(std::pow(WheelZoomStep, notches));
    }
    else
    {
        // Turning the wheel up moves towards the sample's start, a tenth of the visible points per
        // notch.
        ScrollTo(firstPosition - notches * WheelScrollFraction * GetVisiblePointCount());
    }
    event->accept();
}

void WaveformView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<AddressField> field = MarkerAt(event->pos());
    std::unique_ptr<QMenu> menu;
    if (field)
    {
        menu = MakeMarkerMenu(*field);
    }
    else
    {
        menu = std::make_unique<QMenu>(this);
        // Kept from the click that opened the menu, so zooming holds the point clicked and not the
        // place where the entry was chosen.
        const double x = event->pos().x();
        menu->addAction(tr("Zoom in"), this, [this, x] { ZoomBy(2.0, x); });
        menu->addAction(tr("Zoom out"), this, [this, x] { ZoomBy(0.5, x); });
        menu->addAction(tr("Show all"), this, [this] { ZoomToFit(); });
    }
    // Blocks until the menu closes, so the unique_ptr can own it; it is destroyed when this
    // handler returns.
    menu->exec(event->globalPos());
}

} // namespace Velmora::Desktop
