/*
 * Fills a menu with one item per tapping target and gives the window the keys that tap. Each item
 * is bound to the view model's flag for its target through a ToggleBinding. A target with a key
 * from TapKeyOf also gets a separate action on the window, which calls TapAddress through the
 * error reporter.
 */
#include "Windows/TappingMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "Binding/ToggleBinding.h"

namespace Velmora::Desktop
{
namespace
{

using TappingTarget = TappingMenu::TappingTarget;

QString LabelOf(TappingTarget target)
{
    switch (target)
    {
    case TappingTarget::StartAddress:
        return TappingMenu::tr("&Start");
    case TappingTarget::EndAddress:
        return TappingMenu::tr("&End");
    case TappingTarget::LoopAddress:
        return TappingMenu::tr("&Loop");
    case TappingTarget::TopKey:
        return TappingMenu::tr("Zone's &top key, from the key played");
    case TappingTarget::OriginalKey:
        return TappingMenu::tr("Zone's &original key, from the key played");
    // The offsets share one label, numbered by their distance from Offset1Address: the third is 2
    // after it and reads "Offset 3". This needs their enum values to be consecutive, as TapKeyOf
    // does.
    default:
        return TappingMenu::tr("Offset &%1")
            .arg(static_cast<int>(target) - static_cast<int>(TappingTarget::Offset1Address) + 1);
    }
}

} // namespace

TappingMenu::TappingMenu(QMenu& menu, QWidget& window, Core::ViewModels::MainWindowViewModel& viewModel,
                         PropertyBinding& viewModelBinding, const ErrorReporter& errorReporter)
    : QObject(&window)
{
    menu.setToolTipsVisible(true);
    // The position doubles as the enum value and as the index into both action arrays, so the
    // targets must count up from 0 without gaps.
    for (std::size_t position = 0; position < TargetCount; ++position)
    {
        const auto target = static_cast<TappingTarget>(position);
        // The tap key shows where a menu shows a shortcut; the key itself is the window's, so that checking
        // the item does not take it.
        const QString key = TapKeyOf(target).toString(QKeySequence::NativeText);
        // Qt shows the text after a tab in the menu's shortcut column.
        QAction* flag = menu.addAction(key.isEmpty() ? LabelOf(target) : LabelOf(target) + u'\t' + key);
        flagActions[position] = flag;
        new ToggleBinding(
            *flag, viewModelBinding, Core::ViewModels::MainWindowViewModel::GetTappingPropertyName(target),
            [&viewModel, target] { return viewModel.IsTappingEnabled(target); },
            [&viewModel, target](bool value) { viewModel.SetIsTappingEnabled(target, value); },
            errorReporter);
        if (target == TappingTarget::Offset8Address)
        {
            menu.addSeparator();
        }
        // The zone's key targets have no tap key, so their places in tapActions stay null and
        // GetTapAction must not be called for them.
        if (key.isEmpty())
        {
            continue;
        }
        flag->setToolTip(tr("While a sample plays, %1 moves this address to the playhead").arg(key));
        QAction* tap = new QAction(tr("Tap %1").arg(LabelOf(target).remove(u'&')), &window);
        tap->setShortcut(TapKeyOf(target));
        // The shortcut works only once its action belongs to a widget.
        window.addAction(tap);
        tapActions[position] = tap;
        connect(tap, &QAction::triggered, this,
                [&viewModel, &errorReporter, target]
                { errorReporter.Run([&] { viewModel.TapAddress(target); }); });
    }
}

QKeySequence TappingMenu::TapKeyOf(TappingTarget target)
{
    switch (target)
    {
    case TappingTarget::StartAddress:
        return QKeySequence(Qt::Key_F5);
    case TappingTarget::LoopAddress:
        return QKeySequence(Qt::Key_F6);
    case TappingTarget::EndAddress:
        return QKeySequence(Qt::Key_F7);
    case TappingTarget::TopKey:
    case TappingTarget::OriginalKey:
        return {};
    default:
        // Qt's digit keys are consecutive, so Offset1Address gives Ctrl+1 and Offset8Address, 7
        // further on, gives Ctrl+8.
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(target) -
                                                            static_cast<int>(TappingTarget::Offset1Address)));
    }
}

} // namespace Velmora::Desktop
