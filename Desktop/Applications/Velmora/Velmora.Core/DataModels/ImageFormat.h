#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The numbers that the instrument's pair of files fixes, which every layer reads from here.
namespace Velmora::Core::DataModels::ImageFormat
{

// "SAMPLE.IMG" is always this long: the data area, then the 4-byte trailer.
constexpr std::size_t SampleDataSize = 16777216;
// The highest sample address; the data area ends there and the trailer follows.
constexpr std::uint32_t AddressLimit = 16777211;
constexpr std::uint32_t DataAreaSize = AddressLimit + 1;
constexpr std::array<std::uint8_t, 4> Trailer{0x08, 0x00, 0x00, 0x01};

// Emphasis-filter coefficients are signed 16-bit fixed-point numbers with 14 fraction bits: a stored
// value is its real value × FilterCoefficientScale.
constexpr double FilterCoefficientScale = 16384.0;
constexpr double FilterCoefficientUnit = 1.0 / FilterCoefficientScale;
constexpr double LowestStoredCoefficient = -32768.0;
constexpr double HighestStoredCoefficient = 32767.0;

// A sample's pitch counts PitchUnitsPerOctave an octave from the rate that plays it unchanged.
constexpr double ReferenceSamplingRate = 48000.0;
constexpr double PitchUnitsPerOctave = 1536.0;

} // namespace Velmora::Core::DataModels::ImageFormat
