/*
 * Keeps two runs of values and paints them as curves over a dashed cross. SetSides replaces both
 * and asks for a repaint, and paintEvent has GetCurve work out the points anew, so they fit the
 * widget's present size. GetCurve takes its scale from the two stored runs, not just from its
 * argument.
 */
#include "Views/SeamView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace Velmora::Desktop
{
namespace
{

constexpr double Margin = 8.0;

} // namespace

SeamView::SeamView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Loop seam"));
}

void SeamView::SetSides(std::vector<float> playedValues, std::vector<float> ownValues)
{
    played = std::move(playedValues);
    own = std::move(ownValues);
    update();
}

QPolygonF SeamView::GetCurve(const std::vector<float>& values) const
{
    // Both runs share one scale, from the loudest value of either, so that a change of level shows too.
    float peak = 1e-6f;
    for (const auto* run : {&played, &own})
    {
        for (const float value : *run)
        {
            // The starting peak of 1e-6 keeps two silent runs from dividing by zero; they draw as
            // a flat middle line.
            peak = std::max(peak, std::abs(value));
        }
    }
    const double width = std::max(1.0, this->width() - 2.0 * Margin);
    const double half = std::max(1.0, (height() - 2.0 * Margin) / 2.0);
    // A single value has no gap to span and sits at the left margin.
    const double step = values.size() > 1 ? width / static_cast<double>(values.size() - 1) : 0.0;
    QPolygonF curve;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // In a widget 156 high, half is 70. With a peak of 0.5, a value of 0.25 lands at 8 + 70 -
        // 35 = 43, halfway between the middle line and the upper margin.
        curve << QPointF(Margin + step * static_cast<double>(i), Margin + half - half * values[i] / peak);
    }
    return curve;
}

void SeamView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const double middle = width() / 2.0;
    painter.setPen(QPen(palette().mid().color(), 1.0, Qt::DashLine));
    painter.drawLine(QPointF(middle, Margin), QPointF(middle, height() - Margin));
    painter.drawLine(QPointF(Margin, height() / 2.0), QPointF(width() - Margin, height() / 2.0));
    // The sound's own continuation underneath, what the loop plays over it.
    painter.setPen(QPen(palette().mid().color(), 3.0));
    painter.drawPolyline(GetCurve(own));
    painter.setPen(QPen(palette().highlight().color(), 1.5));
    painter.drawPolyline(GetCurve(played));
}

} // namespace Velmora::Desktop
