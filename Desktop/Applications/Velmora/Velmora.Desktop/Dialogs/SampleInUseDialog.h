#pragma once

#include <cstddef>
#include <functional>

#include "ViewModels/ShowSampleInUseRequestConfirmation.h"

class QDialog;
class QWidget;

namespace Velmora::Desktop
{

// The refusal to remove a sample that zones play: a warning box with the refusal, which names the zones,
// a button that selects each of the first of them, and OK.
class SampleInUseDialog
{
public:
    using Context = Core::ViewModels::ShowSampleInUseRequestConfirmation;

    // So many zones get a button of their own; the message names them all.
    static constexpr std::size_t MostSelectButtons = 4;

    SampleInUseDialog() = delete;

    // Shows the box through run (which shows it modally) and sets the zone whose button was clicked.
    static void Show(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run);
};

} // namespace Velmora::Desktop
