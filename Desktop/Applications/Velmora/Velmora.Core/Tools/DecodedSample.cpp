#include "Tools/DecodedSample.h"

#include <cstdint>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::Tools
{

using DataModels::SampleImage;

std::vector<float> DecodedSample::Decode(const SampleImage& image, int sampleId)
{
    const auto& samples = image.GetSamples();
    _ThrowIfOutOfRange<int>(sampleId, 0, static_cast<int>(samples.size()) - 1);
    const SampleImage::Sample& record = *samples[static_cast<std::size_t>(sampleId)];
    const std::uint32_t start = record.GetStartAddress();
    const std::uint32_t end = record.GetEndAddress();
    // A damaged record must not size the buffer or read beyond the data.
    _ThrowIfFalse(start <= end && end < SampleImage::DataAreaSize);
    std::vector<float> points(end - start + 1);
    const auto data = image.GetSampleData().cbegin();
    image.DecodeSampleData(static_cast<std::int16_t>(record.GetFilterCoefficient1()),
                           static_cast<std::int16_t>(record.GetFilterCoefficient2()), data + start,
                           data + end + 1, points.begin());
    return points;
}

double DecodedSample::SamplingRate(const SampleImage& image, int sampleId)
{
    return SampleImage::ConvertPitchToSamplingRate(
        image.GetSamples().at(static_cast<std::size_t>(sampleId))->GetPitch());
}

} // namespace Velmora::Core::Tools
