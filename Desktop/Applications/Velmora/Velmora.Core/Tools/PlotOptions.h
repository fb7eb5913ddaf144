#pragma once

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// The size of an SVG plot in pixels, at least 200 by 120, and its title (none when empty).
struct PlotOptions
{
    int width = 800;
    int height = 400;
    stdext::tstring title;
};

} // namespace Velmora::Core::Tools
