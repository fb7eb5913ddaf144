#include "DataModels/SampleExport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

#include "DataModels/ResamplerStream.h"
#include "DataModels/Resampler.h"
#include "DataModels/SampleDataDecoder.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/WaveWriter.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::Stream;
using Side = SampleExport::Side;

// Points go through in pieces of this many; the decoder keeps its state at every piece of the sample, so
// that a reverse sample or a repeated loop decodes a piece again without the points before it.
constexpr std::uint64_t PiecePoints = 16384;
// What the instrument's 12 dB boost multiplies by.
const float BoostGain = static_cast<float>(std::pow(10.0, 12.0 / 20.0));

// The points that a looped sample repeats; 0 for a one-shot or a loop outside the sample.
std::uint64_t LoopLengthOf(const SampleImage::Sample& sample)
{
    const bool isLooped = !sample.GetOneShot() && sample.GetLoopAddress() >= sample.GetStartAddress() &&
                          sample.GetLoopAddress() <= sample.GetEndAddress();
    return isLooped ? sample.GetEndAddress() - sample.GetLoopAddress() + 1 : 0;
}

// The zone key that plays the sample, for the file's unity note; middle C when no zone plays it.
std::uint32_t UnityNoteOf(const SampleImage& image, int sampleId)
{
    for (const auto& index : image.GetIndices())
    {
        if (index->GetSampleId() == sampleId)
        {
            return static_cast<std::uint32_t>(index->GetOriginalKey());
        }
    }
    return 60;
}

Side SideOf(const SampleImage::Sample& sample, bool isAsPlayed)
{
    // A damaged loaded record must not size the export or read beyond the data area.
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    _ThrowIfOutOfRange<std::uint32_t>(start, 0, SampleImage::AddressLimit);
    _ThrowIfOutOfRange<std::uint32_t>(end, start, SampleImage::AddressLimit);
    Side side{&sample, 0, std::uint64_t{end} - start + 1, LoopLengthOf(sample), false, 1.0f};
    if (!isAsPlayed)
    {
        return side;
    }
    side.gain = sample.GetBoost12dB() ? BoostGain : 1.0f;
    if (sample.GetReverse())
    {
        // From the end down to the loop address, within the sample; a looping one repeats it all.
        const std::uint32_t loop = std::clamp(sample.GetLoopAddress(), start, end);
        side.isReversed = true;
        side.firstPoint = loop - start;
        side.pointCount = std::uint64_t{end} - loop + 1;
        side.loopLength = sample.GetOneShot() ? 0 : side.pointCount;
    }
    return side;
}

// A sample's decoded points from its start address on, read from the data stream piece by piece.
class DecodedPoints
{
public:
    DecodedPoints(Stream& data, const SampleImage& image, const SampleImage::Sample& sample)
        : data(data), decoder(image.CreateDecoder(static_cast<std::int16_t>(sample.GetFilterCoefficient1()),
                                                  static_cast<std::int16_t>(sample.GetFilterCoefficient2()))),
          start(sample.GetStartAddress()), bytes(PiecePoints)
    {
    }

    // The points from `from` on, as many as the destination holds.
    void Read(std::uint64_t from, std::span<float> destination)
    {
        if (from < position)
        {
            // Every piece before the position has its state.
            const std::uint64_t piece = from / PiecePoints;
            decoder.SetState(states[piece]);
            position = piece * PiecePoints;
        }
        while (position < from)
        {
            scratch.resize(std::min(from - position, PiecePoints));
            Decode(scratch);
        }
        Decode(destination);
    }

private:
    // Decodes the next points from the position, keeping the state at the start of each piece.
    void Decode(std::span<float> destination)
    {
        while (!destination.empty())
        {
            if (position % PiecePoints == 0 && position / PiecePoints == states.size())
            {
                states.push_back(decoder.GetState());
            }
            const std::uint64_t count =
                std::min<std::uint64_t>(destination.size(), PiecePoints - position % PiecePoints);
            data.Seek(static_cast<std::int64_t>(start + position), Stream::Origin::Begin);
            const std::uint64_t read = data.Read(count, bytes.data());
            // Bytes beyond a short stream read as silence, as the data area's unused bytes are zero.
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read),
                      bytes.begin() + static_cast<std::ptrdiff_t>(count), 0);
            decoder.Decode(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count),
                           destination.begin());
            destination = destination.subspan(count);
            position += count;
        }
    }

    Stream& data;
    SampleDataDecoder decoder;
    std::uint64_t start;
    std::uint64_t position = 0;
    std::vector<SampleDataDecoder::State> states;
    std::vector<std::uint8_t> bytes;
    std::vector<float> scratch;
};

// The points in the order that the resampler takes them: the side's points, then its loop again and
// again, as the sample plays.
class PlayedPoints
{
public:
    PlayedPoints(DecodedPoints& decoded, const Side& side, std::uint64_t length)
        : decoded(decoded), side(side), remaining(length)
    {
    }

    // The next points, as many as the destination holds or as are left; returns how many.
    std::size_t Read(std::span<float> destination)
    {
        const std::size_t total = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), remaining));
        for (std::size_t done = 0; done < total;)
        {
            if (point == side.pointCount)
            {
                point = side.pointCount - side.loopLength;
            }
            const auto run = static_cast<std::size_t>(std::min<std::uint64_t>(total - done, side.pointCount - point));
            const std::span<float> piece = destination.subspan(done, run);
            if (side.isReversed)
            {
                decoded.Read(side.firstPoint + side.pointCount - point - run, piece);
                std::reverse(piece.begin(), piece.end());
            }
            else
            {
                decoded.Read(side.firstPoint + point, piece);
            }
            if (side.gain != 1.0f)
            {
                std::transform(piece.begin(), piece.end(), piece.begin(),
                               [this](float value) { return value * side.gain; });
            }
            point += run;
            done += run;
        }
        remaining -= total;
        return total;
    }

private:
    DecodedPoints& decoded;
    const Side& side;
    std::uint64_t remaining;
    std::uint64_t point = 0;
};

// One channel of the file: the played points at the file's rate, a loop kept as the periodic sound it
// plays (Resampler::ResampleLooped, in pieces).
class ExportedChannel
{
public:
    ExportedChannel(Stream& data, const SampleImage& image, const Side& side, const RateConversion& conversion)
        : decoded(data, image, *side.sample), played(decoded, side, PlayedLength(side, conversion))
    {
        if (!conversion.IsIdentity())
        {
            resampler.emplace(conversion.GetRatio());
            if (side.loopLength > 0)
            {
                loop = Resampler::PlanLooped(side.pointCount - side.loopLength, side.loopLength,
                                             conversion.GetRatio());
            }
        }
    }

    // The next points of the file, as many as the destination holds; silence past the filter's tail.
    void Read(std::span<float> destination)
    {
        if (!resampler)
        {
            // The points as they are go straight through.
            const std::size_t count = played.Read(destination);
            std::fill(destination.begin() + static_cast<std::ptrdiff_t>(count), destination.end(), 0.0f);
            return;
        }
        while (!destination.empty())
        {
            if (next == pending.size())
            {
                Refill();
            }
            const std::size_t count = std::min(destination.size(), pending.size() - next);
            std::copy_n(pending.begin() + static_cast<std::ptrdiff_t>(next), count, destination.begin());
            next += count;
            destination = destination.subspan(count);
        }
    }

private:
    static std::uint64_t PlayedLength(const Side& side, const RateConversion& conversion)
    {
        if (conversion.IsIdentity() || side.loopLength == 0)
        {
            return side.pointCount;
        }
        const auto plan =
            Resampler::PlanLooped(side.pointCount - side.loopLength, side.loopLength, conversion.GetRatio());
        return side.pointCount - side.loopLength + plan.periodCount * side.loopLength;
    }

    // The next kept points; a piece of input may give none, while the repeats of a loop that are left out
    // go by.
    void Refill()
    {
        pending.clear();
        next = 0;
        while (pending.empty())
        {
            input.resize(PiecePoints);
            input.resize(played.Read(input));
            if (!input.empty())
            {
                resampler->Process(input, output);
            }
            else if (!isFlushed)
            {
                resampler->Flush(output);
                isFlushed = true;
            }
            else
            {
                pending.assign(PiecePoints, 0.0f);
                return;
            }
            Keep();
        }
    }

    // Of the resampler's output, what the file holds: all of it, or for a loop the points before it and
    // the period kept.
    void Keep()
    {
        for (const float value : output)
        {
            const bool isKept = !loop || outputIndex < loop->loopPoint ||
                                (outputIndex >= loop->keptStart && outputIndex < loop->keptStart + loop->loopLength);
            if (isKept)
            {
                pending.push_back(value);
            }
            ++outputIndex;
        }
        output.clear();
    }

    DecodedPoints decoded;
    PlayedPoints played;
    std::optional<ResamplerStream> resampler;
    std::optional<Resampler::LoopedPlan> loop;
    std::vector<float> input;
    std::vector<float> output;
    std::vector<float> pending;
    std::size_t next = 0;
    std::uint64_t outputIndex = 0;
    bool isFlushed = false;
};

std::vector<Side> SidesOf(const SampleImage& image, const std::vector<int>& sampleIds, bool isAsPlayed)
{
    std::vector<Side> sides;
    for (const int id : sampleIds)
    {
        sides.push_back(SideOf(*image.GetSamples().at(static_cast<std::size_t>(id)), isAsPlayed));
    }
    return sides;
}

bool SidesPlayAlike(const std::vector<Side>& sides)
{
    return std::all_of(sides.begin(), sides.end(),
                       [&first = sides.front()](const Side& side)
                       {
                           return side.sample->GetPitch() == first.sample->GetPitch() &&
                                  side.sample->GetLoopTune() == first.sample->GetLoopTune() &&
                                  side.pointCount == first.pointCount && side.loopLength == first.loopLength;
                       });
}

} // namespace

SampleExport::SampleExport(const SampleImage& image, const std::vector<int>& sampleIds, const Settings& settings)
    : image(image), sampleIds(sampleIds), settings(settings)
{
    _ThrowIfFalse(sampleIds.size() == 1 || sampleIds.size() == 2);
    sides = SidesOf(image, sampleIds, settings.isAsPlayed);
    _ThrowIfFalse(SidesPlayAlike(sides));
    const Side& first = sides.front();
    // A reverse sample plays all of it at the loop's tune, as the instrument does.
    const double samplingRate =
        SampleImage::ConvertPitchToSamplingRate(first.sample->GetPitch()) *
        (first.isReversed ? std::pow(2.0, first.sample->GetLoopTune() / 1200.0) : 1.0);
    fileRate = settings.rate.FileRateFor(samplingRate);
    conversion = settings.rate.ConversionFor(samplingRate, first.pointCount, first.loopLength);
}

bool SampleExport::ArePlayedAlike(const SampleImage& image, const std::vector<int>& sampleIds, bool isAsPlayed)
{
    return SidesPlayAlike(SidesOf(image, sampleIds, isAsPlayed));
}

void SampleExport::Write(Stream& sampleData, Stream& file) const
{
    using Orbilex::Multimedia::WaveWriter;
    WaveWriter::Sampler sampler;
    // After the frames: the loop (none for a one-shot) from the file's first point, and the key of a zone.
    sampler.header.samplePeriod = static_cast<std::uint32_t>(std::lround(1e9 / fileRate));
    sampler.header.unityNote = settings.key ? static_cast<std::uint32_t>(*settings.key)
                                            : UnityNoteOf(image, sampleIds.front());
    if (sides.front().loopLength > 0)
    {
        sampler.loop.emplace();
        sampler.loop->start = static_cast<std::uint32_t>(conversion.GetLoopPoint());
        sampler.loop->end = static_cast<std::uint32_t>(conversion.GetPointCount() - 1);
    }
    const auto channelCount = static_cast<std::uint32_t>(sides.size());
    WaveWriter writer(file, fileRate, Orbilex::Multimedia::SampleTypeOf(settings.bitDepth, channelCount),
                      conversion.GetPointCount(), sampler);
    // Each channel refers to its own parts, so it stays where it was made.
    std::vector<std::unique_ptr<ExportedChannel>> channels;
    for (const Side& side : sides)
    {
        channels.push_back(std::make_unique<ExportedChannel>(sampleData, image, side, conversion));
    }
    std::vector<float> left(PiecePoints);
    std::vector<float> right(PiecePoints);
    std::vector<Orbilex::Audio::StereoSample<float>> frames(PiecePoints);
    for (std::uint64_t done = 0; done < conversion.GetPointCount();)
    {
        const auto count = static_cast<std::size_t>(std::min(PiecePoints, conversion.GetPointCount() - done));
        channels[0]->Read(std::span(left).first(count));
        if (channelCount == 1)
        {
            writer.Write(count, left.data());
        }
        else
        {
            channels[1]->Read(std::span(right).first(count));
            for (std::size_t i = 0; i < count; ++i)
            {
                frames[i] = {left[i], right[i]};
            }
            writer.Write(count, frames.data());
        }
        done += count;
    }
    writer.Finish();
}

} // namespace Velmora::Core::DataModels
