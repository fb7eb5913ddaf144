#pragma once

#include <cstdint>

#include "DataModels/ImageFormat.h"

namespace Velmora::Core::ViewModels
{

// Emphasis-filter coefficients are stored as signed 16-bit fixed-point numbers with 14 fraction bits and
// shown as real numbers; the sample rows and the emphasis-filter window convert alike, so a value read in one
// and written in the other stores the same number.

// The real values that a stored coefficient can take.
constexpr double LowestFilterCoefficient =
    DataModels::ImageFormat::LowestStoredCoefficient / DataModels::ImageFormat::FilterCoefficientScale;
constexpr double HighestFilterCoefficient =
    DataModels::ImageFormat::HighestStoredCoefficient / DataModels::ImageFormat::FilterCoefficientScale;

// The real value of a stored coefficient: stored × 2^-14.
double ToFilterCoefficient(int storedCoefficient);

// value × 16384, limited to -32768..32767 and rounded to the nearest integer, halves away from zero.
// A value that is not a number has no stored form and is refused with E_INVALIDARG.
std::int16_t ToStoredFilterCoefficient(double value);

} // namespace Velmora::Core::ViewModels
