#pragma once

#include <QWidget>

#include "Binding/ErrorReporter.h"

class QScrollBar;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class PropertyBinding;
class WaveformView;

// The waveform of the selected sample with a scroll bar, zoom buttons and the choice between the decoded
// and the stored data.
class WaveformPane final : public QWidget
{
    Q_OBJECT

public:
    WaveformPane(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                 const ErrorReporter& errorReporter, QWidget* parent = nullptr);

    WaveformView& GetView() const { return *view; }

private:
    void UpdateScrollBar();

    WaveformView* view;
    QScrollBar* scrollBar;
    bool isUpdatingScrollBar = false;
};

} // namespace Velmora::Desktop
