#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

// A warning across the window while the open pair was read with repairs: it names each one and says that a
// save over the pair asks first. Hidden otherwise.
class RepairsBar final : public QFrame
{
    Q_OBJECT

public:
    explicit RepairsBar(Core::ViewModels::MainWindowViewModel& viewModel, QWidget* parent = nullptr);

    QString GetText() const;

private:
    void Refresh();

    Core::ViewModels::MainWindowViewModel& viewModel;
    QLabel* label;
};

} // namespace Velmora::Desktop
