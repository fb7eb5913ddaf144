#pragma once

#include <ostream>

#include "Orbilex/Audio/StereoSample.h"

namespace Orbilex::Audio
{

// Lets test failures show frames as (left, right).
inline void PrintTo(const StereoSample<float>& frame, std::ostream* out)
{
    *out << '(' << frame.left << ", " << frame.right << ')';
}

} // namespace Orbilex::Audio
