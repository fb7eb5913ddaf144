#pragma once

#include <memory>
#include <utility>

#include <QPolygonF>
#include <QWidget>

#include "Binding/PropertyBinding.h"
#include "Tarvenel/ComponentModel/EventToken.h"

namespace Velmora::Core::ViewModels
{
class EmphasisFilterWindowViewModel;
}

namespace Velmora::Desktop
{

// The response of an emphasis filter: the window view model's 256 decibel values over a logarithmic
// frequency axis from 10 Hz to half the sampling rate, with a decibel grid and decade lines. It redraws
// whenever the values or the sampling rate change, and tells the view model its drawn axis width.
//
// Thread: the user-interface thread only. Lifecycle: keeps the view model alive while it shows it.
class FrequencyResponsePlot final : public QWidget
{
    Q_OBJECT

public:
    using ViewModel = Core::ViewModels::EmphasisFilterWindowViewModel;

    explicit FrequencyResponsePlot(std::shared_ptr<ViewModel> viewModel, QWidget* parent = nullptr);
    ~FrequencyResponsePlot() override;

    QSize sizeHint() const override { return {560, 300}; }

    // The decibel range the grid spans, in steps of its lines.
    std::pair<double, double> GetDecibelRange() const;
    // The response as drawn, one point per value, in widget coordinates.
    QPolygonF GetCurve() const;
    // Where the axis is drawn inside the widget.
    QRectF GetPlotArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double ToX(double frequency) const;
    double ToY(double decibels) const;
    void DrawFrequencyGrid(QPainter& painter) const;
    void DrawDecibelGrid(QPainter& painter) const;

    std::shared_ptr<ViewModel> viewModel;
    PropertyBinding* binding;
    Tarvenel::ComponentModel::EventToken spectraToken;
};

} // namespace Velmora::Desktop
