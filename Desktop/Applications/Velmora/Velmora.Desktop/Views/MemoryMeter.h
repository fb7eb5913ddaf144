#pragma once

#include <cstdint>

#include <QWidget>

class QLabel;
class QProgressBar;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

// How much of the sample memory the image uses and how much is free, in bytes and in seconds at
// 48 kHz (one byte per point).
class MemoryMeter final : public QWidget
{
    Q_OBJECT

public:
    explicit MemoryMeter(Core::ViewModels::MainWindowViewModel& viewModel, QWidget* parent = nullptr);

    QString GetText() const;
    // Bytes of sample memory, and the seconds they hold at 48 kHz.
    static QString Describe(std::uint64_t bytes);

private:
    void Refresh();

    Core::ViewModels::MainWindowViewModel& viewModel;
    QProgressBar* bar;
    QLabel* label;
};

} // namespace Velmora::Desktop
