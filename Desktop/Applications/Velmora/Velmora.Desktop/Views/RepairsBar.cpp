/*
 * Shows a warning icon beside a text built from the view model's load repairs. The constructor
 * lays out both, listens for LoadRepairs and fills the bar once; after that a notification makes
 * Refresh read the list anew and set text and visibility together, so the bar keeps no list of its
 * own.
 */
#include "Views/RepairsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "Binding/PropertyBinding.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Desktop
{

RepairsBar::RepairsBar(Core::ViewModels::MainWindowViewModel& viewModel, QWidget* parent)
    : QFrame(parent), viewModel(viewModel), label(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    // The colours of a tool tip stand out from the window in light and dark themes alike.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    // A child widget does not paint its background role unless it is told to fill itself.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(icon);
    layout->addWidget(label, 1);
    auto* binding = new PropertyBinding(viewModel, {}, this);
    binding->On({L"LoadRepairs"}, this, [this] { Refresh(); });
    Refresh();
}

QString RepairsBar::GetText() const
{
    return label->text();
}

void RepairsBar::Refresh()
{
    const auto& repairs = viewModel.GetLoadRepairs().GetRepairs();
    QString text = tr("This pair was read with repairs; saving over it asks first.");
    for (const auto& repair : repairs)
    {
        text += QLatin1Char('\n') + QString::fromStdWString(repair);
    }
    label->setText(text);
    // The headline stays in the label even when the list is empty, so visibility and not GetText
    // tells whether there are repairs.
    setVisible(!repairs.empty());
}

} // namespace Velmora::Desktop
