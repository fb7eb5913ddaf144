#include "Views/MarkerLabelLayout.h"

#include <algorithm>
#include <numeric>

namespace Velmora::Desktop
{

std::vector<double> MarkerLabelLayout::Place(const std::vector<double>& centres, double labelWidth,
                                             double viewWidth)
{
    std::vector<std::size_t> order(centres.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&centres](std::size_t a, std::size_t b) { return centres[a] < centres[b]; });
    std::vector<double> lefts(centres.size());
    // Left to right, each label starts where its marker wants it or after the label before it.
    double next = 0.0;
    for (const std::size_t label : order)
    {
        lefts[label] = std::max(centres[label] - labelWidth / 2, next);
        next = lefts[label] + labelWidth;
    }
    // Right to left, the labels that ran past the right edge are pulled back, never before the left edge.
    double limit = viewWidth;
    for (auto label = order.rbegin(); label != order.rend(); ++label)
    {
        lefts[*label] = std::max(0.0, std::min(lefts[*label], limit - labelWidth));
        limit = lefts[*label];
    }
    return lefts;
}

} // namespace Velmora::Desktop
