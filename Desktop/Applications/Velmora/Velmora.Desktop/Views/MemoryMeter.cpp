/*
 * Shows the used share of sample memory as a bar and as text. Both are rebuilt by Refresh, once at
 * construction and again whenever ActualSampleDataSize changes. The view model is held by
 * reference and must outlive the widget.
 */
#include "Views/MemoryMeter.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include "Binding/PropertyBinding.h"
#include "DataModels/ImageFormat.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Desktop
{
namespace
{

// Has to fit in an int, because the progress bar's range and value are ints.
constexpr std::uint64_t SampleMemorySize = Core::DataModels::ImageFormat::DataAreaSize;

} // namespace

QString MemoryMeter::Describe(std::uint64_t bytes)
{
    return tr("%1 bytes (%2 s)")
        .arg(QLocale().toString(static_cast<qulonglong>(bytes)))
        .arg(static_cast<double>(bytes) / Core::DataModels::ImageFormat::ReferenceSamplingRate, 0, 'f', 2);
}

MemoryMeter::MemoryMeter(Core::ViewModels::MainWindowViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel(viewModel), bar(new QProgressBar(this)), label(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar->setRange(0, static_cast<int>(SampleMemorySize));
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    bar->setAccessibleName(tr("Sample memory"));
    layout->addWidget(bar);
    layout->addWidget(label);
    auto* binding = new PropertyBinding(viewModel, {}, this);
    binding->On({L"ActualSampleDataSize"}, this, [this] { Refresh(); });
    Refresh();
}

QString MemoryMeter::GetText() const
{
    // The cap keeps the unsigned subtraction below from wrapping round to a huge free size when
    // the data exceeds the memory.
    const std::uint64_t used = std::min<std::uint64_t>(viewModel.GetActualSampleDataSize(), SampleMemorySize);
    return tr("Used %1 · free %2 at 48 kHz").arg(Describe(used), Describe(SampleMemorySize - used));
}

void MemoryMeter::Refresh()
{
    bar->setValue(
        static_cast<int>(std::min<std::uint64_t>(viewModel.GetActualSampleDataSize(), SampleMemorySize)));
    label->setText(GetText());
    // The tooltip and the accessible description repeat the label, so the figures can also be had
    // from the bar itself.
    setToolTip(label->text());
    bar->setAccessibleDescription(label->text());
}

} // namespace Velmora::Desktop
