#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>

#include "DataModels/MainDataModel.h"
#include "DataModels/ExportedSample.h"
#include "DataModels/ImportedPoints.h"
#include "DataModels/MainDataModelLocations.h"
#include "DataModels/RateConversion.h"
#include "DataModels/SamplePlayer.h"
#include "DataModels/SignalToNoise.h"
#include "DataModels/WaveLayout.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Core/ThrowHelpers.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Tools/StereoPair.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::size_t MonauralNameLength = 24;
constexpr std::size_t StereoNameLength = 22;
// LoopTune is in cents.
constexpr double CentsPerOctave = 1200.0;

using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

float PeakOf(std::span<const float> values)
{
    float peak = 0.0f;
    for (const float value : values)
    {
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

// Scales by the peak so that the loudest value becomes ±1; silence stays silence.
void ScaleByPeak(std::span<float> values, float peak)
{
    if (peak != 0.0f)
    {
        std::transform(values.begin(), values.end(), values.begin(),
                       [peak](float value) { return value / peak; });
    }
}

// Scales, encodes and decodes the points piece by piece, each channel into its destination, and measures
// the stored sound of each against its points.
std::vector<double> EncodeChannels(const SampleImage& image, ImportedPoints& points,
                                   const std::vector<float>& peaks, std::int16_t filterCoefficient1,
                                   std::int16_t filterCoefficient2,
                                   std::span<const std::span<std::uint8_t>> destinations)
{
    const std::size_t channelCount = points.GetChannelCount();
    std::vector<SampleDataEncoder> encoders(
        channelCount, SampleImage::CreateEncoder(filterCoefficient1, filterCoefficient2));
    std::vector<SampleDataDecoder> decoders(channelCount,
                                            image.CreateDecoder(filterCoefficient1, filterCoefficient2));
    std::vector<SignalToNoise> measurements(channelCount);
    std::size_t offset = 0;
    while (const std::size_t count = points.Read())
    {
        for (std::size_t channel = 0; channel < channelCount; ++channel)
        {
            const std::span<float> piece = points.GetPiece(channel);
            ScaleByPeak(piece, peaks[channel]);
            encoders[channel].Encode(piece, destinations[channel].data() + offset);
        }
        const std::uint8_t* const bytes = destinations[0].data() + offset;
        if (channelCount == 1)
        {
            decoders[0].Decode(bytes, bytes + count, measurements[0].Measure(points.GetPiece(0)));
        }
        else
        {
            decoders[0].DecodeAlongside(decoders[1], bytes, destinations[1].data() + offset, count,
                                        measurements[0].Measure(points.GetPiece(0)),
                                        measurements[1].Measure(points.GetPiece(1)));
        }
        offset += count;
    }
    std::vector<double> ratios;
    for (const SignalToNoise& measurement : measurements)
    {
        ratios.push_back(measurement.GetDecibels());
    }
    return ratios;
}

// The pitch at which the file's points sound at its unity note: its rate shifted by the chunks' tune.
std::int16_t PitchOf(double samplingRate, const SamplerInfo& sampler)
{
    const double tunedRate = samplingRate * std::pow(2.0, sampler.GetTuneCents() / 1200.0);
    return static_cast<std::int16_t>(std::lround(SampleImage::ConvertSamplingRateToPitch(tunedRate)));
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

// The points that a looped sample repeats; 0 for a one-shot or a loop outside the sample.
std::uint64_t LoopLengthOf(const SampleImage::Sample& sample)
{
    const bool isLooped = !sample.GetOneShot() && sample.GetLoopAddress() >= sample.GetStartAddress() &&
                          sample.GetLoopAddress() <= sample.GetEndAddress();
    return isLooped ? sample.GetEndAddress() - sample.GetLoopAddress() + 1 : 0;
}

} // namespace

void MainDataModel::InsertSample(const stdext::tstring& fileName, std::int16_t filterCoefficient1,
                                 std::int16_t filterCoefficient2, int samplePosition)
{
    const stdext::tstring baseName = stdext::change_file_extension(stdext::extract_file_name(fileName), L"");
    FileStream file(fileName, Stream::Mode::Read);
    WaveStream wave(file);

    // A rate of 0, or of 2^31 and more (read as negative), has no pitch: its logarithm is undefined.
    _ThrowIfFalse(wave.GetSamplingRate() > 0);
    const WaveImportSettings settings = waveImportSettings.ForFile(fileName);
    const WaveLayout layout(wave, settings);
    const std::int16_t pitch = PitchOf(layout.GetConversion().GetSamplingRate(), layout.GetSampler());

    // Frames that cannot fit into the free data area, even when a lower rate shrinks them, are refused
    // before they size any memory.
    const std::int64_t freeSize = SampleImage::DataAreaSize - sampleImage.GetActualSampleDataSize();
    const double shrinking = std::max(1.0, 1.0 / layout.GetConversion().GetRatio());
    _ThrowIfFalse(static_cast<double>(wave.GetSize()) <= static_cast<double>(freeSize) * shrinking);
    _ThrowIfFalse(layout.GetStoredPointCount() <= static_cast<std::uint64_t>(freeSize));

    ImportedPoints points(wave, layout, settings);
    const std::vector<float> peaks = ScalingPeaksOf(points);
    const SampleFormat format{pitch, filterCoefficient1, filterCoefficient2};
    const auto count = static_cast<std::uint32_t>(points.GetPointCount());
    insertedSignalToNoiseRatios.clear();
    if (points.GetChannelCount() == 1)
    {
        ChangeSamples(
            [&]
            {
                std::vector<double> ratios;
                sampleImage.InsertSampleInPlace(
                    RecordOf(format, layout, count, baseName.substr(0, MonauralNameLength)), count,
                    samplePosition,
                    [&](std::span<std::uint8_t> bytes)
                    {
                        ratios = EncodeChannels(sampleImage, points, peaks, filterCoefficient1,
                                                filterCoefficient2, {&bytes, 1});
                    });
                insertedSignalToNoiseRatios.push_back(ratios[0]);
            },
            false);
        return;
    }
    const stdext::tstring name = baseName.substr(0, StereoNameLength);
    // Both sides are encoded in one pass over the file: the left one in place, the right one beside it until
    // its record goes in. The left record stays in the image when the right one does not fit.
    ChangeSamples(
        [&]
        {
            using Tools::StereoPair;
            std::vector<std::uint8_t> rightBytes;
            std::vector<double> ratios;
            sampleImage.InsertSampleInPlace(
                RecordOf(format, layout, count, StereoPair::SideName(name, StereoPair::Side::Left)), count,
                samplePosition,
                [&](std::span<std::uint8_t> leftBytes)
                {
                    rightBytes.resize(count);
                    const std::array destinations{leftBytes, std::span(rightBytes)};
                    ratios = EncodeChannels(sampleImage, points, peaks, filterCoefficient1,
                                            filterCoefficient2, destinations);
                });
            insertedSignalToNoiseRatios.push_back(ratios[0]);
            sampleImage.InsertSample(
                RecordOf(format, layout, count, StereoPair::SideName(name, StereoPair::Side::Right)),
                rightBytes.begin(), rightBytes.end(), samplePosition + 1);
            insertedSignalToNoiseRatios.push_back(ratios[1]);
        },
        false);
}

std::vector<std::vector<float>> MainDataModel::ReadSampleValues(const stdext::tstring& fileName,
                                                                const WaveImportSettings& settings) const
{
    FileStream file(fileName, Stream::Mode::Read);
    WaveStream wave(file);
    _ThrowIfFalse(wave.GetSamplingRate() > 0);
    const WaveImportSettings fileSettings = settings.ForFile(fileName);
    const WaveLayout layout(wave, fileSettings);
    ImportedPoints points(wave, layout, fileSettings);
    const std::vector<float> peaks = ScalingPeaksOf(points);
    std::vector<std::vector<float>> channels(points.GetChannelCount());
    while (points.Read())
    {
        for (std::size_t channel = 0; channel < channels.size(); ++channel)
        {
            const std::span<float> piece = points.GetPiece(channel);
            ScaleByPeak(piece, peaks[channel]);
            channels[channel].insert(channels[channel].end(), piece.begin(), piece.end());
        }
    }
    return channels;
}

std::vector<float> MainDataModel::ScalingPeaksOf(ImportedPoints& points) const
{
    std::vector<float> peaks(points.GetChannelCount(), 0.0f);
    // One gain for both linked sides, the louder side's peak, so that their balance stays.
    const bool isLinked = peaks.size() == 2 && GetNormalizationMode() == NormalizationMode::Linked;
    if (!isLinked && !isAutoNormalizationEnabled)
    {
        return peaks;
    }
    while (points.Read())
    {
        for (std::size_t channel = 0; channel < peaks.size(); ++channel)
        {
            peaks[channel] = std::max(peaks[channel], PeakOf(points.GetPiece(channel)));
        }
    }
    points.Rewind();
    if (isLinked)
    {
        std::fill(peaks.begin(), peaks.end(), std::max(peaks[0], peaks[1]));
    }
    return peaks;
}

void MainDataModel::ExportSample(int sampleId, const stdext::tstring& fileName)
{
    const ExportedSample exported = RenderSampleForExport(sampleId, false);
    ExportedSample::WriteWave(fileName, Orbilex::Multimedia::SampleTypeOf(exportBitDepth, 1),
                              UnityNoteOf(sampleImage, sampleId), exported);
}

ExportedSample MainDataModel::RenderSampleForExport(int sampleId, bool isAsPlayed) const
{
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    _ThrowIfOutOfRange<std::int32_t>(sampleId, 0, static_cast<std::int32_t>(samples.size()) - 1,
                                     MainDataModelLocations::ExportSampleId);
    const SampleImage::Sample& sample = *samples[static_cast<std::size_t>(sampleId)];
    // A damaged loaded record must not size the export or read beyond the data area.
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    _ThrowIfOutOfRange<std::uint32_t>(start, 0, SampleImage::AddressLimit);
    _ThrowIfOutOfRange<std::uint32_t>(end, start, SampleImage::AddressLimit);
    // A reversed sample plays from its end down to its loop address, all of it at the loop's tune, and
    // loops over all of that.
    const bool isReversed = isAsPlayed && sample.GetReverse();
    const std::uint32_t first = isReversed ? std::clamp(sample.GetLoopAddress(), start, end) : start;
    const std::uint64_t count = end - first + 1;
    const std::uint64_t loopLength = !isReversed ? LoopLengthOf(sample) : sample.GetOneShot() ? 0 : count;
    const double samplingRate =
        SampleImage::ConvertPitchToSamplingRate(sample.GetPitch()) *
        (isReversed ? std::pow(2.0, sample.GetLoopTune() / CentsPerOctave) : 1.0);

    const RateConversion conversion = exportRate.ConversionFor(samplingRate, count, loopLength);
    const auto filterCoefficient1 = static_cast<std::int16_t>(sample.GetFilterCoefficient1());
    const auto filterCoefficient2 = static_cast<std::int16_t>(sample.GetFilterCoefficient2());
    std::vector<float> values;
    // Selecting the sample has usually decoded these very values. Inserted and imported data go above the
    // used area, so the bytes of a sample's range change only with a compaction or another image, and
    // both drop the decoded values.
    if (!pendingDecoding &&
        HoldsDecodedSampleData(sampleId, filterCoefficient1, filterCoefficient2, first, end))
    {
        values = player->GetValues();
    }
    else
    {
        values.resize(count);
        const auto data = sampleImage.GetSampleData().cbegin();
        sampleImage.DecodeSampleData(filterCoefficient1, filterCoefficient2, data + first, data + end + 1,
                                     values.begin());
    }
    if (isReversed)
    {
        std::reverse(values.begin(), values.end());
    }
    return ExportedSample(conversion.Apply(std::move(values)), exportRate.FileRateFor(samplingRate),
                          conversion);
}

int MainDataModel::GetSamplingRate(const stdext::tstring& fileName) const
{
    FileStream file(fileName, Stream::Mode::Read);
    WaveStream wave(file);
    return wave.GetSamplingRate();
}

std::int64_t MainDataModel::GetNeededSampleDataSize(const stdext::tstring& fileName) const
{
    FileStream file(fileName, Stream::Mode::Read);
    WaveStream wave(file);
    const WaveLayout layout(wave, waveImportSettings.ForFile(fileName));
    return static_cast<std::int64_t>(layout.GetStoredPointCount()) *
           Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType());
}

SampleImage::Sample MainDataModel::RecordOf(const SampleFormat& format, const WaveLayout& layout,
                                            std::uint32_t pointCount, const stdext::tstring& name)
{
    const std::uint32_t n = pointCount;
    const auto tenth = [n](std::uint32_t k) { return static_cast<std::uint32_t>(std::uint64_t{k} * n / 10); };
    const auto loop = static_cast<std::uint32_t>(layout.GetStoredLoopPoint());
    const bool isOneShot = layout.GetLoopSource() == WaveLayout::LoopSource::None;
    return SampleImage::Sample(format.pitch, 0, false, isOneShot, false, format.filterCoefficient1,
                               format.filterCoefficient2, 0, tenth(1), loop, n - 1, tenth(2), tenth(3),
                               tenth(4), tenth(5), tenth(6), tenth(7), tenth(8), 0, 2 * n, name);
}

} // namespace Velmora::Core::DataModels
