#pragma once

#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

class FitPlanner;

// The fit plan to show: each file's rate, seconds, bytes and loss, and the total against the free memory
// (or the bytes missing when even the lowest rates do not fit). The view sets Shown once it showed the
// plan and Confirmed when the user chose to import at those rates; a shell without the question leaves
// both unset, and the files then go in as they would without a plan.
class ShowFitPlanRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    // The planner outlives the request.
    explicit ShowFitPlanRequestConfirmation(const FitPlanner& planner) : planner(&planner) {}

    const FitPlanner& GetPlanner() const { return *planner; }
    bool IsShown() const { return isShown; }
    void SetShown(bool value) { isShown = value; }

private:
    const FitPlanner* planner;
    bool isShown = false;
};

} // namespace Velmora::Core::ViewModels
