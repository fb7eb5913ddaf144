#pragma once

#include <array>

#include <QKeySequence>
#include <QObject>

#include "Binding/ErrorReporter.h"
#include "ViewModels/MainWindowViewModel.h"

class QAction;
class QMenu;
class QWidget;

namespace Velmora::Desktop
{

class PropertyBinding;

// The tapping flags in a menu, each address with the key that taps it, and those keys: while a sample
// plays, a tap moves the address whose flag is set to the playhead, one step of Undo. With the top or
// original key flag set, a key played becomes that key of the selected zone.
//
// Thread: the user-interface thread only. Lifecycle: a child of the window, whose tap keys it adds.
class TappingMenu final : public QObject
{
    Q_OBJECT

public:
    using TappingTarget = Core::ViewModels::MainWindowViewModel::TappingTarget;
    static constexpr std::size_t TargetCount = Core::ViewModels::MainWindowViewModel::TappingTargetCount;

    TappingMenu(QMenu& menu, QWidget& window, Core::ViewModels::MainWindowViewModel& viewModel,
                PropertyBinding& viewModelBinding, const ErrorReporter& errorReporter);

    // F5, F6 and F7 tap Start, Loop and End; Ctrl+1 to Ctrl+8 the offsets; the keys played tap the zone's
    // keys.
    static QKeySequence TapKeyOf(TappingTarget target);
    QAction& GetFlagAction(TappingTarget target) const
    {
        return *flagActions[static_cast<std::size_t>(target)];
    }
    QAction& GetTapAction(TappingTarget target) const
    {
        return *tapActions[static_cast<std::size_t>(target)];
    }

private:
    std::array<QAction*, TargetCount> flagActions{};
    // None for the key targets.
    std::array<QAction*, TargetCount> tapActions{};
};

} // namespace Velmora::Desktop
