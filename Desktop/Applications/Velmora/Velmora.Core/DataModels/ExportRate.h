#pragma once

#include <cstdint>

#include "DataModels/RateConversion.h"

namespace Velmora::Core::DataModels
{

// The rate that an exported sample's WAVE file is written at, and how the sample's points get there, so
// that the file plays at the pitch the instrument plays the sample at.
class ExportRate
{
public:
    // The standard rate (32, 44.1, 48 or 96 kHz) nearest to the sample's, in cents.
    static ExportRate Standard() { return ExportRate(Kind::Standard, 0); }
    // A chosen rate in hertz.
    static ExportRate Given(std::int32_t rate) { return ExportRate(Kind::Given, rate); }
    // The table rate nearest to the sample's in hertz, its points as they are, whatever pitch that gives.
    static ExportRate Unresampled() { return ExportRate(Kind::Unresampled, 0); }

    // The file's rate for a sample that plays at samplingRate.
    std::int32_t FileRateFor(double samplingRate) const;
    // How the sample's pointCount points, ending with a loop of loopLength (0 for none), are brought to
    // that rate: as they are when the sample already plays within a cent of it.
    RateConversion ConversionFor(double samplingRate, std::uint64_t pointCount,
                                 std::uint64_t loopLength) const;

    bool operator==(const ExportRate&) const = default;

private:
    enum class Kind
    {
        Standard,
        Given,
        Unresampled,
    };

    ExportRate(Kind kind, std::int32_t rate) : kind(kind), rate(rate) {}

    Kind kind;
    std::int32_t rate;
};

} // namespace Velmora::Core::DataModels
