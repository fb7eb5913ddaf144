/*
 * Works out where a time ruler's ticks stand and what they say. Ticks picks a step from the zoom
 * and walks its multiples across the view, formatting each with the decimals that step calls for.
 */
#include "Views/TimeRuler.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Desktop
{

double TimeRuler::Step(double secondsPerPixel)
{
    const double least = secondsPerPixel * LeastTickDistance;
    // At 0.001 seconds per pixel the least step is 0.072. The search starts at 0.01, passes 0.02
    // and 0.05 as too small, and ends at 0.1.
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;; power *= 10.0)
    {
        for (const double factor : {1.0, 2.0, 5.0})
        {
            if (factor * power >= least * (1.0 - 1e-9))
            {
                return factor * power;
            }
        }
    }
}

QString TimeRuler::Format(double seconds, double step)
{
    // A step of 0.05 gives 1.3, rounded up to 2 decimals.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
    return QStringLiteral("%1 s").arg(seconds, 0, 'f', decimals);
}

std::vector<TimeRuler::Tick> TimeRuler::Ticks(double firstSeconds, double secondsPerPixel, double width)
{
    std::vector<Tick> ticks;
    if (secondsPerPixel <= 0.0 || width <= 0.0)
    {
        return ticks;
    }
    const double step = Step(secondsPerPixel);
    const double lastSeconds = firstSeconds + secondsPerPixel * width;
    // Multiplying a counter avoids the rounding error that adding up steps would gather.
    for (double k = std::ceil(firstSeconds / step); k * step <= lastSeconds; k += 1.0)
    {
        const double seconds = k * step;
        ticks.push_back({(seconds - firstSeconds) / secondsPerPixel, seconds, Format(seconds, step)});
    }
    return ticks;
}

} // namespace Velmora::Desktop
