#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "DataModels/MainDataModel.h"
#include "DataModels/ExportedSample.h"
#include "DataModels/MainDataModelLocations.h"
#include "DataModels/RateConversion.h"
#include "DataModels/SamplePlayer.h"
#include "DataModels/SignalToNoise.h"
#include "DataModels/WaveLayout.h"
#include "Orbilex/Audio/StereoSample.h"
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
// Frames are read in blocks, so that only the sample's own values take memory the size of the file.
constexpr std::size_t ReadBlockFrames = 65536;
// LoopTune is in cents.
constexpr double CentsPerOctave = 1200.0;

using Orbilex::Audio::AudioSampleType;
using Orbilex::Audio::StereoSample;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

// Reads up to the destination's size; frames the file does not deliver keep their value.
template <class T> void ReadFrames(WaveStream& wave, std::vector<T>& destination)
{
    std::size_t delivered = 0;
    while (delivered < destination.size())
    {
        const std::size_t count = std::min(ReadBlockFrames, destination.size() - delivered);
        const std::uint64_t read = wave.Read<T>(count, destination.data() + delivered);
        if (read == 0)
        {
            return;
        }
        delivered += static_cast<std::size_t>(read);
    }
}

// One bad value in a float file must neither poison the emphasis filter nor set the peak.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

float PeakOf(const std::vector<float>& values)
{
    float peak = 0.0f;
    for (const float value : values)
    {
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

// Scales by the peak so that the loudest value becomes ±1; silence stays silence.
void ScaleByPeak(std::vector<float>& values, float peak)
{
    if (peak != 0.0f)
    {
        std::transform(values.begin(), values.end(), values.begin(),
                       [peak](float value) { return value / peak; });
    }
}

// Keeps the layout's points and fades them in and out linearly over the settings' lengths.
void Shape(std::vector<float>& values, const WaveLayout& layout, const WaveImportSettings& settings,
           double samplingRate)
{
    const auto first = values.begin() + static_cast<std::ptrdiff_t>(layout.GetFirstPoint());
    values.erase(first + static_cast<std::ptrdiff_t>(layout.GetPointCount()), values.end());
    values.erase(values.begin(), first);
    const auto fadeLength = [&](double milliseconds)
    {
        const auto points =
            static_cast<std::size_t>(std::lround(std::max(milliseconds, 0.0) * samplingRate / 1000.0));
        return std::min(points, values.size());
    };
    const std::size_t fadeIn = fadeLength(settings.fadeInMilliseconds);
    for (std::size_t i = 0; i < fadeIn; ++i)
    {
        values[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    const std::size_t fadeOut = fadeLength(settings.fadeOutMilliseconds);
    for (std::size_t i = 0; i < fadeOut; ++i)
    {
        values[values.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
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

void Normalize(std::vector<float>& values)
{
    ScaleByPeak(values, PeakOf(values));
}

// One gain for both sides, the louder side's peak, so that their balance stays.
void NormalizeLinked(std::vector<float>& left, std::vector<float>& right)
{
    const float peak = std::max(PeakOf(left), PeakOf(right));
    ScaleByPeak(left, peak);
    ScaleByPeak(right, peak);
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

    std::vector<std::vector<float>> channels = ReadValues(wave, layout, settings);
    const SampleFormat format{pitch, filterCoefficient1, filterCoefficient2};
    insertedSignalToNoiseRatios.clear();
    if (channels.size() == 1)
    {
        ChangeSamples(
            [&] {
                InsertEncodedSample(channels[0], baseName.substr(0, MonauralNameLength), format, layout,
                                    samplePosition);
            },
            false);
        return;
    }
    const stdext::tstring name = baseName.substr(0, StereoNameLength);
    // The left record stays in the image when the right one does not fit.
    ChangeSamples(
        [&]
        {
            using Tools::StereoPair;
            InsertEncodedSample(channels[0], StereoPair::SideName(name, StereoPair::Side::Left), format, layout,
                                samplePosition);
            InsertEncodedSample(channels[1], StereoPair::SideName(name, StereoPair::Side::Right), format, layout,
                                samplePosition + 1);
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
    return ReadValues(wave, WaveLayout(wave, fileSettings), fileSettings);
}

std::vector<std::vector<float>> MainDataModel::ReadValues(WaveStream& wave, const WaveLayout& layout,
                                                          const WaveImportSettings& settings) const
{
    const std::int32_t samplingRate = wave.GetSamplingRate();
    const auto count = static_cast<std::size_t>(wave.GetSize());
    std::vector<std::vector<float>> channels;
    switch (Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType()))
    {
    case 1:
    {
        std::vector<float>& values = channels.emplace_back(count);
        ReadFrames(wave, values);
        std::transform(values.begin(), values.end(), values.begin(), FiniteOrZero);
        break;
    }
    case 2:
    {
        std::vector<StereoSample<float>> frames(count);
        ReadFrames(wave, frames);
        std::vector<float>& left = channels.emplace_back(count);
        std::transform(frames.begin(), frames.end(), left.begin(),
                       [](const StereoSample<float>& frame) { return FiniteOrZero(frame.left); });
        std::vector<float>& right = channels.emplace_back(count);
        std::transform(frames.begin(), frames.end(), right.begin(),
                       [](const StereoSample<float>& frame) { return FiniteOrZero(frame.right); });
        break;
    }
    default:
        _ThrowException(MainDataModelLocations::ChannelCount);
    }
    for (std::vector<float>& values : channels)
    {
        Shape(values, layout, settings, samplingRate);
        values = layout.GetConversion().Apply(std::move(values));
    }
    if (channels.size() == 2 && GetNormalizationMode() == NormalizationMode::Linked)
    {
        NormalizeLinked(channels[0], channels[1]);
    }
    else if (isAutoNormalizationEnabled)
    {
        std::for_each(channels.begin(), channels.end(), Normalize);
    }
    return channels;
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
    if (HoldsDecodedSampleData(sampleId, filterCoefficient1, filterCoefficient2, first, end))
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

void MainDataModel::InsertEncodedSample(std::vector<float>& values, const stdext::tstring& name,
                                        const SampleFormat& format, const WaveLayout& layout,
                                        int samplePosition)
{
    std::vector<std::uint8_t> bytes(values.size());
    sampleImage.EncodeSampleData(format.filterCoefficient1, format.filterCoefficient2, values.begin(),
                                 values.end(), bytes.begin());
    SignalToNoise signalToNoise(values);
    sampleImage.DecodeSampleData(format.filterCoefficient1, format.filterCoefficient2, bytes.cbegin(),
                                 bytes.cend(), signalToNoise.GetWriter());
    const auto n = static_cast<std::uint32_t>(values.size());
    const auto tenth = [n](std::uint32_t k) { return static_cast<std::uint32_t>(std::uint64_t{k} * n / 10); };
    const auto loop = static_cast<std::uint32_t>(layout.GetStoredLoopPoint());
    const bool isOneShot = layout.GetLoopSource() == WaveLayout::LoopSource::None;
    const SampleImage::Sample sample(format.pitch, 0, false, isOneShot, false, format.filterCoefficient1,
                                     format.filterCoefficient2, 0, tenth(1), loop, n - 1, tenth(2), tenth(3),
                                     tenth(4), tenth(5), tenth(6), tenth(7), tenth(8), 0, 2 * n, name);
    sampleImage.InsertSample(sample, bytes.begin(), bytes.end(), samplePosition);
    insertedSignalToNoiseRatios.push_back(signalToNoise.GetDecibels());
}

} // namespace Velmora::Core::DataModels
