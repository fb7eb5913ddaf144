#pragma once

#include <span>

// The pitch of a rendered sine, for tests that compare what two players make of one key.
namespace Velmora::TestSupport
{

// From the first to the last rising zero crossing of the values, each placed between its two points by
// interpolation; 0 with fewer than two crossings.
double EstimateFrequency(std::span<const float> values, double samplingRate);

// How far the measured frequency lies above the expected one.
double Cents(double measured, double expected);

} // namespace Velmora::TestSupport
