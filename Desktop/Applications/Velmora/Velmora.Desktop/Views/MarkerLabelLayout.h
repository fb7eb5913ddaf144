#pragma once

#include <vector>

namespace Velmora::Desktop
{

// Places the labels of markers on one line so that none covers another: each as near as it can be to its
// marker, pushed aside by its neighbours and kept inside the view. Markers at one address (a new sample's
// offsets all start at 0) get labels side by side.
class MarkerLabelLayout
{
public:
    MarkerLabelLayout() = delete;

    // The left edges of labels of labelWidth for markers at centres, in the order of centres. When the
    // labels together are wider than the view they start at 0 and run past its right edge.
    static std::vector<double> Place(const std::vector<double>& centres, double labelWidth, double viewWidth);
};

} // namespace Velmora::Desktop
