#pragma once

#include <functional>

#include <QString>

#include "ViewModels/ConfirmRepairedSaveRequestConfirmation.h"

class QDialog;
class QWidget;

namespace Velmora::Desktop
{

// The question before a save goes over a pair that was read with repairs: a warning box that names the
// folder and every repair, with Cancel as the default and the escape answer, so that only a deliberate
// click on "Save Over It" confirms.
class RepairedSaveDialog
{
public:
    using Context = Core::ViewModels::ConfirmRepairedSaveRequestConfirmation;

    RepairedSaveDialog() = delete;

    // Shows the box through run (which shows it modally) and sets Confirmed when the save was chosen.
    static void Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run);
    static QString Describe(const Context& context);
};

} // namespace Velmora::Desktop
