/*
 * Paints a filter's decibel values as a curve over a decibel grid and a logarithmic frequency
 * grid, all read afresh from the view model at each paint. Changes there only call update(), and
 * Qt gathers these requests into a later paintEvent. The curve is spread over the plot area's
 * width, while the frequency lines take their place from ScaleWidth, so the two agree only while
 * ScaleWidth matches the width that resizeEvent reports. Both axes start from GetPlotArea, which
 * keeps grid, frame and curve inside the same margins.
 */
#include "Views/FrequencyResponsePlot.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ViewModels/EmphasisFilterWindowViewModel.h"

namespace Velmora::Desktop
{
namespace
{

constexpr double LowestFrequency = 10.0;
// Room for the decibel labels on the left and the frequency labels below.
constexpr double LeftMargin = 48.0;
constexpr double RightMargin = 14.0;
constexpr double TopMargin = 10.0;
constexpr double BottomMargin = 24.0;
// The grid spans at least ±12 dB and at most ±60 dB, in 6 dB steps.
constexpr double DecibelStep = 6.0;
constexpr double SmallestHalfRange = 12.0;
constexpr double LargestHalfRange = 60.0;

QString FrequencyLabel(double frequency)
{
    return frequency >= 1000.0 ? QStringLiteral("%1 kHz").arg(frequency / 1000.0)
                               : QStringLiteral("%1 Hz").arg(frequency);
}

} // namespace

// The parameter hides the member of the same name and is moved from first, so everything after
// that must go through this->viewModel. The member is declared before binding and is therefore
// ready when the binding is made.
FrequencyResponsePlot::FrequencyResponsePlot(std::shared_ptr<ViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel(std::move(viewModel)),
      binding(new PropertyBinding(*this->viewModel, {}, this))
{
    setMinimumSize(320, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    binding->On({L"SamplingRate", L"ScaleWidth"}, this, [this] { update(); });
    spectraToken = this->viewModel->GetSpectra().CollectionChanged().Subscribe(
        [this](ViewModel::SpectraCollection&, const ViewModel::SpectraCollection::EventArgs&) { update(); });
}

FrequencyResponsePlot::~FrequencyResponsePlot()
{
    // The handler captures this, and the shared view model can outlive the widget, so a
    // subscription left behind would call into a destroyed object.
    viewModel->GetSpectra().CollectionChanged().Unsubscribe(spectraToken);
}

QRectF FrequencyResponsePlot::GetPlotArea() const
{
    // The floor of 1.0 keeps width and height positive when the widget is smaller than its
    // margins.
    return QRectF(LeftMargin, TopMargin, std::max(1.0, width() - LeftMargin - RightMargin),
                  std::max(1.0, height() - TopMargin - BottomMargin));
}

std::pair<double, double> FrequencyResponsePlot::GetDecibelRange() const
{
    const auto& spectra = viewModel->GetSpectra();
    const auto [lowest, highest] = std::minmax_element(spectra.begin(), spectra.end());
    // Rounds outwards to whole steps, then clamps: values from -7.5 to 15 give -12 and 18, while a
    // lowest value of -75 rounds to -78 and is held at -60. The result spans at least 24 dB and
    // contains 0, so ToY never divides by zero.
    const double low = std::floor(*lowest / DecibelStep) * DecibelStep;
    const double high = std::ceil(*highest / DecibelStep) * DecibelStep;
    return {std::clamp(low, -LargestHalfRange, -SmallestHalfRange),
            std::clamp(high, SmallestHalfRange, LargestHalfRange)};
}

double FrequencyResponsePlot::ToX(double frequency) const
{
    // ScaleWidth is the width of four decades of the axis that starts at 10 Hz.
    return GetPlotArea().left() + viewModel->GetScaleWidth() / 4.0 * std::log10(frequency / LowestFrequency);
}

double FrequencyResponsePlot::ToY(double decibels) const
{
    const auto [low, high] = GetDecibelRange();
    const QRectF area = GetPlotArea();
    // Values beyond the ±60 dB limit run along the edge of the plot instead of leaving it.
    const double clamped = std::clamp(decibels, low, high);
    return area.bottom() - (clamped - low) / (high - low) * area.height();
}

QPolygonF FrequencyResponsePlot::GetCurve() const
{
    const auto& spectra = viewModel->GetSpectra();
    const QRectF area = GetPlotArea();
    QPolygonF curve;
    const int last = spectra.GetCount() - 1;
    for (int point = 0; point <= last; ++point)
    {
        // The values are evenly spaced on the logarithmic axis, from 10 Hz to half the sampling rate.
        curve.append({area.left() + area.width() * point / last, ToY(spectra[point])});
    }
    return curve;
}

void FrequencyResponsePlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Reports the width without the margins: a widget 560 wide gives 560 - 48 - 14 = 498.
    viewModel->SetViewWidth(GetPlotArea().width());
}

void FrequencyResponsePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: the grids first, then the frame, and the curve last so that no
    // line crosses over it.
    DrawDecibelGrid(painter);
    DrawFrequencyGrid(painter);
    painter.setPen(QPen(palette().text().color(), 1.0));
    painter.drawRect(GetPlotArea());
    painter.setPen(QPen(QColor(0x1f, 0x6f, 0xc5), 2.0));
    painter.drawPolyline(GetCurve());
}

void FrequencyResponsePlot::DrawDecibelGrid(QPainter& painter) const
{
    const auto [low, high] = GetDecibelRange();
    const QRectF area = GetPlotArea();
    // Past a span of 48 dB the lines are 12 dB apart, which holds the full range of 120 dB to 11
    // lines.
    const double step = high - low > 8 * DecibelStep ? 2 * DecibelStep : DecibelStep;
    for (double decibels = low; decibels <= high; decibels += step)
    {
        const double y = ToY(decibels);
        // The line values are whole multiples of 6, which a double holds exactly, so comparing
        // with 0.0 is reliable.
        painter.setPen(QPen(decibels == 0.0 ? palette().text().color() : palette().mid().color(), 1.0));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(palette().text().color());
        painter.drawText(QRectF(0, y - 8, LeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 dB").arg(decibels));
    }
}

void FrequencyResponsePlot::DrawFrequencyGrid(QPainter& painter) const
{
    const QRectF area = GetPlotArea();
    const double highestFrequency = viewModel->GetSamplingRate() / 2.0;
    for (double decade = LowestFrequency; decade <= highestFrequency; decade *= 10.0)
    {
        // Multiples stop at 9 because the tenth is the first line of the next decade. At a
        // sampling rate of 48000 the last decade is 10 kHz and gets lines at 10 and 20 kHz only,
        // as 30 lies above 24.
        for (int multiple = 1; multiple < 10 && multiple * decade <= highestFrequency; ++multiple)
        {
            const double x = ToX(multiple * decade);
            painter.setPen(QPen(palette().midlight().color(), multiple == 1 ? 1.5 : 0.5));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
        painter.setPen(palette().text().color());
        const double x = ToX(decade);
        painter.drawText(QRectF(x - 30, area.bottom() + 4, 60, BottomMargin - 6),
                         Qt::AlignHCenter | Qt::AlignTop, FrequencyLabel(decade));
    }
}

} // namespace Velmora::Desktop
