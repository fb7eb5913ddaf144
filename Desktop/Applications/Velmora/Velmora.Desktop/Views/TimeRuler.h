#pragma once

#include <vector>

#include <QString>

namespace Velmora::Desktop
{

// The ticks of a time ruler in seconds: a step of 1, 2 or 5 times a power of ten, the least that keeps
// the labels apart, and labels in seconds with as many decimals as the step needs (milliseconds and
// below when zoomed in).
class TimeRuler
{
public:
    struct Tick
    {
        double x;
        double seconds;
        QString label;
    };

    // Labels need this many pixels between ticks.
    static constexpr double LeastTickDistance = 72.0;

    TimeRuler() = delete;

    // For a view whose left edge shows firstSeconds and whose pixel columns each span secondsPerPixel, width
    // pixels wide.
    static std::vector<Tick> Ticks(double firstSeconds, double secondsPerPixel, double width);
    static double Step(double secondsPerPixel);
    static QString Format(double seconds, double step);
};

} // namespace Velmora::Desktop
