#pragma once

#include <cstdint>
#include <vector>

#include "DataModels/RateConversion.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// A sample's points as an exported file holds them: in the order they play (a reversed sample turned
// round), at the file's rate, and how they came there from the sample's own.
class ExportedSample
{
public:
    ExportedSample(std::vector<float> values, std::int32_t fileRate, const RateConversion& conversion);

    const std::vector<float>& GetValues() const { return values; }
    std::int32_t GetFileRate() const { return fileRate; }
    bool IsLooped() const { return conversion.GetLoopPoint() < conversion.GetPointCount(); }
    // The first point that the loop repeats; the loop ends with the last point.
    std::uint64_t GetLoopPoint() const { return conversion.GetLoopPoint(); }
    // How far the points played at the file's rate lie below the pitch they sound at on the instrument, in
    // cents: a loop resampled to a whole number of points, or a rate within a cent of the file's.
    double GetTuneCents() const;
    // Whether the two can be the two sides of one stereo file: the same points, loop and rate.
    bool MatchesSide(const ExportedSample& other) const;

    // Writes a WAVE file of the type with the left side, or both, and a "smpl" chunk after the frames with
    // the unity note and the loop (none for a one-shot).
    static void WriteWave(const stdext::tstring& fileName, Orbilex::Audio::AudioSampleType sampleType,
                          std::uint32_t unityNote, const ExportedSample& left,
                          const ExportedSample* right = nullptr);

private:
    std::vector<float> values;
    std::int32_t fileRate;
    RateConversion conversion;
};

} // namespace Velmora::Core::DataModels
