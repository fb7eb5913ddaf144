#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "DataModels/RateConversion.h"
#include "DataModels/SamplerInfo.h"
#include "DataModels/WaveImportSettings.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{

// Which points of a WAVE file become a sample and where the sample loops, worked out alike for the plan
// that the shells show and for the insertion itself.
class WaveLayout
{
public:
    enum class LoopSource
    {
        // The file's "smpl" loop: the sample ends where the loop does.
        File,
        // The last tenth of the points kept.
        Default,
        // A one-shot.
        None,
    };

    // The layout of a file without points.
    WaveLayout() = default;
    // levels holds each frame's loudest absolute value and is read only when the settings trim; a trim
    // keeps the pre-roll of SoundingRange, never cuts into a file's loop, and leaves a file without a
    // sounding point whole.
    WaveLayout(std::uint64_t frameCount, std::span<const float> levels, double samplingRate,
               const SamplerInfo& sampler, const WaveImportSettings& settings);
    // Reads the chunks, and the frames only when the settings trim, of a WAVE stream attached for reading,
    // and leaves it at the first frame.
    WaveLayout(Orbilex::Multimedia::WaveStream& wave, const WaveImportSettings& settings);

    const SamplerInfo& GetSampler() const { return sampler; }
    std::uint64_t GetFirstPoint() const { return firstPoint; }
    std::uint64_t GetPointCount() const { return pointCount; }
    // From the first point kept; the last point for a one-shot.
    std::uint64_t GetLoopPoint() const { return loopPoint; }
    // How the points kept are brought to the settings' rate.
    const RateConversion& GetConversion() const { return conversion; }
    // How the points kept would be brought to another rate (none: the file's own), for a plan that tries
    // several.
    RateConversion ConvertTo(std::optional<double> rate) const;
    // The points that the sample stores after the conversion, and its loop point among them.
    std::uint64_t GetStoredPointCount() const { return conversion.GetPointCount(); }
    std::uint64_t GetStoredLoopPoint() const { return storedLoopPoint; }
    LoopSource GetLoopSource() const { return loopSource; }
    // The points after the file's loop, which the instrument would never play.
    std::uint64_t GetDroppedAfterLoop() const { return droppedAfterLoop; }
    std::uint64_t GetTrimmedBefore() const { return firstPoint; }
    std::uint64_t GetTrimmedAfter() const { return trimmedAfter; }

private:
    void Arrange(std::uint64_t frameCount, std::span<const float> levels, double samplingRate,
                 const WaveImportSettings& settings);
    // The default loop's and a one-shot's point among count points.
    std::uint64_t UnloopedLoopPoint(std::uint64_t count) const;

    SamplerInfo sampler;
    double fileRate = 0.0;
    std::uint64_t firstPoint = 0;
    std::uint64_t pointCount = 0;
    std::uint64_t loopPoint = 0;
    LoopSource loopSource = LoopSource::Default;
    std::uint64_t droppedAfterLoop = 0;
    std::uint64_t trimmedAfter = 0;
    RateConversion conversion;
    std::uint64_t storedLoopPoint = 0;
};

} // namespace Velmora::Core::DataModels
