/*
 * Builds the waveform pane and keeps its scroll bar and its drawing view in step. Buttons call the
 * view directly; after a zoom or scroll the view emits viewChanged, and UpdateScrollBar recomputes
 * the bar from the view's state. A move of the bar goes the other way, through ScrollTo, with
 * isUpdatingScrollBar breaking the loop between the two. The data mode box writes to the view
 * model and is set back from it through the property binding, so the view model holds the chosen
 * mode.
 */
#include "Windows/WaveformPane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Binding/PropertyBinding.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Views/WaveformView.h"

namespace Velmora::Desktop
{
namespace
{

// SampleDataMode: 0 shows the decoded data, any other value the stored data.
constexpr int DecodedDataMode = 0;
constexpr int StoredDataMode = 1;

QToolButton* MakeButton(QWidget* parent, const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The child widgets belong to the pane through Qt's parent links, so nothing is deleted by hand.
// The handlers keep a reference to viewModel, which must therefore outlive the pane.
WaveformPane::WaveformPane(Core::ViewModels::MainWindowViewModel& viewModel,
                           PropertyBinding& viewModelBinding, const ErrorReporter& errorReporter,
                           QWidget* parent)
    : QWidget(parent), view(new WaveformView(viewModel, errorReporter, this)),
      scrollBar(new QScrollBar(Qt::Horizontal, this))
{
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("<b>Waveform</b>"), this));
    heading->addStretch(1);
    auto* dataMode = new QComboBox(this);
    dataMode->addItem(tr("Decoded data"), DecodedDataMode);
    dataMode->addItem(tr("Stored data"), StoredDataMode);
    dataMode->setToolTip(tr("Show the data as it plays, or as the bytes are stored"));
    dataMode->setAccessibleName(tr("Waveform data"));
    heading->addWidget(dataMode);
    QToolButton* zoomIn = MakeButton(this, tr("Zoom in"), tr("Zoom in (Ctrl+wheel)"));
    QToolButton* zoomOut = MakeButton(this, tr("Zoom out"), tr("Zoom out (Ctrl+wheel)"));
    QToolButton* zoomToFit = MakeButton(this, tr("Show all"), tr("Show the whole sample"));
    view->setAccessibleName(tr("Waveform"));
    scrollBar->setAccessibleName(tr("Waveform position"));
    QToolButton* taller = MakeButton(this, tr("Taller"), tr("Draw the wave taller (Shift+wheel)"));
    QToolButton* shorter = MakeButton(this, tr("Shorter"), tr("Draw the wave shorter (Shift+wheel)"));
    heading->addWidget(zoomIn);
    heading->addWidget(zoomOut);
    heading->addWidget(zoomToFit);
    heading->addWidget(taller);
    heading->addWidget(shorter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(heading);
    layout->addWidget(view, 1);
    layout->addWidget(scrollBar);

    // The middle of the view is worked out at each click, so it follows a resize: a view 800
    // pixels wide passes 400.
    connect(zoomIn, &QToolButton::clicked, view, [this] { view->ZoomBy(2.0, view->width() / 2.0); });
    connect(zoomOut, &QToolButton::clicked, view, [this] { view->ZoomBy(0.5, view->width() / 2.0); });
    connect(zoomToFit, &QToolButton::clicked, view, &WaveformView::ZoomToFit);
    connect(taller, &QToolButton::clicked, view, [this] { view->ZoomAmplitudeBy(2.0); });
    connect(shorter, &QToolButton::clicked, view, [this] { view->ZoomAmplitudeBy(0.5); });
    connect(view, &WaveformView::viewChanged, this, &WaveformPane::UpdateScrollBar);
    connect(scrollBar, &QScrollBar::valueChanged, this,
            [this](int value)
            {
                // Without this check, a value set by UpdateScrollBar would scroll the view to the
                // rounded column and lose its exact position.
                if (!isUpdatingScrollBar)
                {
                    // The unit must match the one in UpdateScrollBar: at 50 points per pixel value
                    // 600 scrolls to point 30000, at 0.25 it scrolls to point 600.
                    view->ScrollTo(value * std::max(1.0, view->GetPointsPerPixel()));
                }
            });
    // Qt emits activated only for a choice by the user, so setting the box from the view model
    // does not come back here.
    connect(dataMode, &QComboBox::activated, this,
            [&viewModel, dataMode](int entry)
            { viewModel.SetSampleDataMode(dataMode->itemData(entry).toInt()); });
    viewModelBinding.On({L"SampleDataMode"}, dataMode,
                        [&viewModel, dataMode]
                        {
                            const QSignalBlocker blocker(dataMode);
                            // These are positions in the box, so they depend on the order of the
                            // addItem calls above.
                            dataMode->setCurrentIndex(viewModel.GetSampleDataMode() == DecodedDataMode ? 0
                                                                                                       : 1);
                        });
    // Signals the view sent before the connection above was made are lost, so the bar takes its
    // first state here.
    UpdateScrollBar();
}

// Example: 100000 points with 40000 visible at 50 points per pixel leave 60000 hidden, so the
// range is 0 to 1200 and the page step 800; a first position of 30000 gives value 600.
void WaveformPane::UpdateScrollBar()
{
    // The bar counts pixel columns (points when zoomed in), which fits an int for any sample.
    const double unit = std::max(1.0, view->GetPointsPerPixel());
    // A sample shorter than the view hides nothing; the range is then 0 to 0.
    const double hidden =
        std::max(0.0, static_cast<double>(view->GetPointCount()) - view->GetVisiblePointCount());
    // Raised before setRange, since a smaller range can clamp the value and emit valueChanged as
    // well.
    isUpdatingScrollBar = true;
    // The range comes before the value, because setValue clamps to the current range. Rounding up
    // keeps a last, partly filled column within reach.
    scrollBar->setRange(0, static_cast<int>(std::ceil(hidden / unit)));
    scrollBar->setPageStep(std::max(1, static_cast<int>(view->GetVisiblePointCount() / unit)));
    scrollBar->setValue(static_cast<int>(std::lround(view->GetFirstPosition() / unit)));
    isUpdatingScrollBar = false;
}

} // namespace Velmora::Desktop
