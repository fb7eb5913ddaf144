#pragma once

#include <map>
#include <optional>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// Where a sample made from a WAVE file loops. FileOrDefault takes the loop of the file's "smpl" chunk and,
// for a file without one, loops the last tenth; FileOrOneShot makes such a file a one-shot; OneShot makes
// every file one, whatever its chunk says.
enum class LoopChoice
{
    FileOrDefault,
    FileOrOneShot,
    OneShot,
};

// How WAVE files are shaped as they are added, beyond their scaling.
struct WaveImportSettings
{
    LoopChoice loop = LoopChoice::FileOrDefault;
    // Leading and trailing points quieter than this many decibels below the file's peak are left out
    // (the sign does not matter: 60 and -60 both mean 60 dB below); none keeps every point.
    std::optional<double> trimDecibels;
    // Linear fades over the first and the last points kept.
    double fadeInMilliseconds = 0.0;
    double fadeOutMilliseconds = 0.0;
    // The sampling rate that the points are resampled to, after the trim and the fades; none keeps the
    // file's. A file loop then keeps a whole number of points, which may move the rate slightly.
    std::optional<double> samplingRate;
    // Rates planned for particular files, by path, which take the place of samplingRate for them.
    std::map<stdext::tstring, double> fileSamplingRates;

    bool operator==(const WaveImportSettings&) const = default;

    // The settings that one file is added with.
    WaveImportSettings ForFile(const stdext::tstring& fileName) const
    {
        WaveImportSettings settings = *this;
        if (const auto found = fileSamplingRates.find(fileName); found != fileSamplingRates.end())
        {
            settings.samplingRate = found->second;
        }
        return settings;
    }
};

} // namespace Velmora::Core::DataModels
