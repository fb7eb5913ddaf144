/*
 * Turns the kept frames of a WAVE stream into per-channel pieces of float points, cleaned of
 * non-finite values and faded. Without a rate conversion each read goes to the stream; with one,
 * the constructor reads and fades everything, converts each channel whole and later reads copy
 * from that held result. Both paths share the position, the piece buffers and the piece length,
 * and both return 0 once the points run out. A second pass needs a rewind first.
 */
#include "DataModels/ImportedPoints.h"

#include <algorithm>
#include <cmath>

#include "DataModels/MainDataModelLocations.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/WaveStream.DataChunk.h"

namespace Velmora::Core::DataModels
{
namespace
{

// One bad value in a float file must neither poison the emphasis filter nor set the peak.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

ImportedPoints::ImportedPoints(Orbilex::Multimedia::WaveStream& wave, const WaveLayout& layout,
                               const WaveImportSettings& settings)
    : wave(wave), layout(layout)
{
    const std::size_t channelCount = Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType());
    if (channelCount != 1 && channelCount != 2)
    {
        _ThrowException(MainDataModelLocations::ChannelCount);
    }
    pieces.resize(channelCount, std::vector<float>(PieceSize));
    // Converts milliseconds to points at the file's own rate: 10 ms at 48000 Hz are 480 points. A
    // negative time counts as 0, and the cap at the point count keeps the subtraction of fadeOut
    // in Fade from wrapping below zero.
    const auto fadeLength = [&](double milliseconds)
    {
        const auto points = static_cast<std::size_t>(
            std::lround(std::max(milliseconds, 0.0) * wave.GetSamplingRate() / 1000.0));
        return static_cast<std::size_t>(std::min<std::uint64_t>(points, layout.GetPointCount()));
    };
    fadeIn = fadeLength(settings.fadeInMilliseconds);
    fadeOut = fadeLength(settings.fadeOutMilliseconds);
    Rewind();
    // The points are faded before they are converted, so the fade lengths are in points of the
    // file's rate here too. The Rewind at the end only resets the position, because held is filled
    // by then.
    if (!layout.GetConversion().IsIdentity())
    {
        std::vector<std::vector<float>> kept(channelCount);
        while (const std::size_t count = ReadFromFile())
        {
            for (std::size_t channel = 0; channel < channelCount; ++channel)
            {
                const std::span<const float> piece = GetPiece(channel);
                kept[channel].insert(kept[channel].end(), piece.begin(), piece.end());
            }
        }
        for (std::vector<float>& values : kept)
        {
            held.push_back(layout.GetConversion().Apply(std::move(values)));
        }
        Rewind();
    }
}

std::size_t ImportedPoints::Read()
{
    return held.empty() ? ReadFromFile() : ReadHeld();
}

void ImportedPoints::Rewind()
{
    position = 0;
    pieceLength = 0;
    // Held points are read by position alone, so the stream need not move.
    if (!held.empty())
    {
        return;
    }
    auto& data = *wave.GetDataChunk();
    data.Seek(data.GetDataPosition(), Orbilex::Core::Stream::Origin::Begin);
    // The frames before the first one kept are read and dropped: the stream knows no frame size to skip by.
    for (std::uint64_t skipped = 0; skipped < layout.GetFirstPoint();)
    {
        // With 20000 frames to skip, this reads 16384 and then 3616.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize, layout.GetFirstPoint() - skipped));
        if (pieces.size() == 1)
        {
            ReadFrames(monauralFrames, count);
        }
        else
        {
            ReadFrames(stereoFrames, count);
        }
        skipped += count;
    }
}

std::size_t ImportedPoints::ReadFromFile()
{
    // Becomes 0 when position reaches the point count, which ends the callers' loops.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize, layout.GetPointCount() - position));
    if (pieces.size() == 1)
    {
        ReadFrames(monauralFrames, count);
        std::transform(monauralFrames.begin(), monauralFrames.begin() + static_cast<std::ptrdiff_t>(count),
                       pieces[0].begin(), FiniteOrZero);
    }
    else
    {
        ReadFrames(stereoFrames, count);
        for (std::size_t i = 0; i < count; ++i)
        {
            pieces[0][i] = FiniteOrZero(stereoFrames[i].left);
            pieces[1][i] = FiniteOrZero(stereoFrames[i].right);
        }
    }
    // Fade takes position as the index of the piece's first point, so it has to run before
    // position advances.
    Fade(count);
    position += count;
    pieceLength = count;
    return count;
}

// Frames that the file does not deliver are silent.
template <class Frame> void ImportedPoints::ReadFrames(std::vector<Frame>& frames, std::size_t count)
{
    frames.resize(PieceSize);
    std::size_t delivered = 0;
    while (delivered < count)
    {
        const std::uint64_t read = wave.Read<Frame>(count - delivered, frames.data() + delivered);
        // The buffer is reused from piece to piece, so the undelivered rest is overwritten;
        // otherwise frames of an earlier piece would sound again.
        if (read == 0)
        {
            std::fill(frames.begin() + static_cast<std::ptrdiff_t>(delivered),
                      frames.begin() + static_cast<std::ptrdiff_t>(count), Frame{});
            return;
        }
        delivered += static_cast<std::size_t>(read);
    }
}

// Linear fades over the first and the last points kept; where they overlap a point is faded in first.
void ImportedPoints::Fade(std::size_t count)
{
    const std::uint64_t pointCount = layout.GetPointCount();
    // Both bounds are clamped to this piece, so a piece that a fade does not touch gets an empty
    // loop. A fade of length 0 gives an empty loop as well, and its division by zero is never
    // reached.
    const std::uint64_t fadeInEnd = std::clamp<std::uint64_t>(fadeIn, position, position + count);
    const std::uint64_t fadeOutStart =
        std::clamp<std::uint64_t>(pointCount - fadeOut, position, position + count);
    for (std::vector<float>& piece : pieces)
    {
        for (std::uint64_t point = position; point < fadeInEnd; ++point)
        {
            // A fade of 4 points scales points 0 to 3 by 0, 0.25, 0.5 and 0.75; point 4 is the
            // first one unchanged.
            piece[point - position] *= static_cast<float>(point) / static_cast<float>(fadeIn);
        }
        for (std::uint64_t point = fadeOutStart; point < position + count; ++point)
        {
            // Counts down to 0 at the last point: with 100 points and a fade of 4, points 96 to 99
            // are scaled by 0.75, 0.5, 0.25 and 0.
            const std::uint64_t fromEnd = pointCount - 1 - point;
            piece[point - position] *= static_cast<float>(fromEnd) / static_cast<float>(fadeOut);
        }
    }
}

std::size_t ImportedPoints::ReadHeld()
{
    // The first channel's length sets the count for all of them. It is the converted length, which
    // can differ from the layout's count of kept frames.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize, held[0].size() - position));
    for (std::size_t channel = 0; channel < held.size(); ++channel)
    {
        const auto first = held[channel].begin() + static_cast<std::ptrdiff_t>(position);
        // Copied rather than handed out, since the caller may change a piece and a later pass must
        // find the held points as they were.
        std::copy(first, first + static_cast<std::ptrdiff_t>(count), pieces[channel].begin());
    }
    position += count;
    pieceLength = count;
    return count;
}

} // namespace Velmora::Core::DataModels
