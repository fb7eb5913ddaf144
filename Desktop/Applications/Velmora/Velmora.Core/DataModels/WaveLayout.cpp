/*
 * Works out which frames of a WAVE file are kept, where the result loops and how it is converted
 * to another rate. Both constructors end in Arrange, which applies the trim first, lets a file's
 * loop override it, and then derives the loop point and the conversion from the points left. Peak
 * levels are gathered from the stream only when a trim is asked for.
 */
#include "DataModels/WaveLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "DataModels/SoundingRange.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Multimedia/WaveStream.DataChunk.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Multimedia::WaveStream;

constexpr std::uint64_t ReadBlockFrames = 65536;

// Gives one level per frame, reading blocks until a read returns zero. The last block may be
// partly filled, so only the count returned is used.
template <class Frame> std::vector<float> ReadLevels(WaveStream& wave)
{
    std::vector<float> levels;
    std::vector<Frame> block(ReadBlockFrames);
    while (const std::uint64_t read = wave.Read<Frame>(block.size(), block.data()))
    {
        for (std::uint64_t i = 0; i < read; ++i)
        {
            if constexpr (std::is_same_v<Frame, float>)
            {
                levels.push_back(std::abs(block[i]));
            }
            else
            {
                // The louder channel counts, so a frame that sounds on one side only is not taken
                // for silence.
                levels.push_back(std::max(std::abs(block[i].left), std::abs(block[i].right)));
            }
        }
    }
    return levels;
}

// Without a trim the result is empty and the stream isn't read here. Otherwise reading moves the
// stream to its end, so it is put back at the start of the data for whoever reads the frames next.
std::vector<float> ReadLevelsIfTrimming(WaveStream& wave, const WaveImportSettings& settings)
{
    if (!settings.trimDecibels)
    {
        return {};
    }
    std::vector<float> levels = Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType()) == 2
                                    ? ReadLevels<Orbilex::Audio::StereoSample<float>>(wave)
                                    : ReadLevels<float>(wave);
    auto& data = *wave.GetDataChunk();
    data.Seek(data.GetDataPosition(), Orbilex::Core::Stream::Origin::Begin);
    return levels;
}

} // namespace

WaveLayout::WaveLayout(std::uint64_t frameCount, std::span<const float> levels, double samplingRate,
                       const SamplerInfo& sampler, const WaveImportSettings& settings)
    : sampler(sampler)
{
    Arrange(frameCount, levels, samplingRate, settings);
}

WaveLayout::WaveLayout(WaveStream& wave, const WaveImportSettings& settings) : sampler(wave)
{
    const std::vector<float> levels = ReadLevelsIfTrimming(wave, settings);
    Arrange(static_cast<std::uint64_t>(wave.GetSize()), levels, wave.GetSamplingRate(), settings);
}

// Relies on the members' initial zeros: firstPoint and the two dropped counts are set only in the
// branches that need them.
void WaveLayout::Arrange(std::uint64_t frameCount, std::span<const float> levels, double samplingRate,
                         const WaveImportSettings& settings)
{
    std::uint64_t lastPoint = frameCount == 0 ? 0 : frameCount - 1;
    // Levels that don't match the frame count, such as the empty list, leave every point in place.
    if (settings.trimDecibels && levels.size() == frameCount)
    {
        if (const auto sounding = SoundingRange::Find(levels, *settings.trimDecibels))
        {
            const std::uint64_t preRoll = SoundingRange::PreRollPoints(samplingRate);
            // The pre-roll is capped at the points available, since the unsigned subtraction would
            // wrap: a first sounding point of 100 with a pre-roll of 400 gives 0.
            firstPoint = sounding->first - std::min(sounding->first, preRoll);
            lastPoint = sounding->last;
        }
    }
    const auto& loop = sampler.GetLoop();
    const bool takesFileLoop = loop && settings.loop != LoopChoice::OneShot;
    if (takesFileLoop)
    {
        // A trim may not start after the loop does: with sound from 5000 and a loop from 3000, the
        // sample starts at 3000.
        firstPoint = std::min(firstPoint, loop->start);
        // The loop's end is inclusive and must lie within the frames. Of 1000 frames with a loop
        // end of 799, 200 are dropped, and this end replaces the one the trim found.
        droppedAfterLoop = frameCount - 1 - loop->end;
        lastPoint = loop->end;
    }
    else
    {
        trimmedAfter = frameCount == 0 ? 0 : frameCount - 1 - lastPoint;
    }
    pointCount = frameCount == 0 ? 0 : lastPoint - firstPoint + 1;
    // Must be set before the lines below, as UnloopedLoopPoint and ConvertTo both read it.
    loopSource = takesFileLoop                                ? LoopSource::File
                 : settings.loop == LoopChoice::FileOrDefault ? LoopSource::Default
                                                              : LoopSource::None;
    loopPoint = takesFileLoop ? loop->start - firstPoint : UnloopedLoopPoint(pointCount);
    fileRate = samplingRate;
    conversion = ConvertTo(settings.samplingRate);
    // A file's loop point comes from the conversion; otherwise it is worked out again from the
    // converted count.
    storedLoopPoint =
        takesFileLoop ? conversion.GetLoopPoint() : UnloopedLoopPoint(conversion.GetPointCount());
}

// The sample ends with the file's loop, so the loop length is everything from the loop point on:
// 800 points with loop point 300 give 500. Zero stands for no loop to preserve.
RateConversion WaveLayout::ConvertTo(std::optional<double> rate) const
{
    // Only a file's loop is made to repeat seamlessly; the default one is placed anew among the points.
    return RateConversion(pointCount, loopSource == LoopSource::File ? pointCount - loopPoint : 0, fileRate,
                          rate);
}

// For 1000 points the default loop starts at 900 and a one-shot's point is 999. Multiplying before
// dividing keeps short counts useful: 5 points give 4.
std::uint64_t WaveLayout::UnloopedLoopPoint(std::uint64_t count) const
{
    if (loopSource == LoopSource::Default)
    {
        return count * 9 / 10;
    }
    return count == 0 ? 0 : count - 1;
}

} // namespace Velmora::Core::DataModels
