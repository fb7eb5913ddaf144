#pragma once

#include <functional>

#include <QString>

#include "ViewModels/ResolvePairChangeRequestConfirmation.h"

class QDialog;
class QWidget;

namespace Velmora::Desktop
{

// The question before a save goes over a pair that another program changed on disk since it was read: a
// warning box naming the folder with Save As, Reload and Overwrite, and Cancel as the default and the
// escape answer, so that nothing is written or dropped without a deliberate click.
class PairChangedDialog
{
public:
    using Context = Core::ViewModels::ResolvePairChangeRequestConfirmation;

    PairChangedDialog() = delete;

    // Shows the box through run (which shows it modally) and sets the answer that was clicked.
    static void Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run);
    static QString Describe(const Context& context);
};

} // namespace Velmora::Desktop
