#pragma once

#include "Output.h"
#include "ViewModels/FitPlanner.h"

namespace Velmora::Cli
{

// How --fit shows its plan: each file with its rate, seconds, bytes and loss, then the total against the
// free memory and the worst loss, or the bytes missing when nothing fits.
class FitPlanText
{
public:
    FitPlanText() = delete;

    static void Print(const Output& output, const Core::ViewModels::FitPlanner& planner);
};

} // namespace Velmora::Cli
