/*
 * Turns a sample's stored data into floating-point sound by handing its coefficients and an
 * address range to the image's decoder. The overload without a range takes the record's own start
 * and end and passes them to the other, which does the range check and the decoding for both.
 */
#include "Tools/DecodedSample.h"

#include <cstdint>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::Tools
{

using DataModels::SampleImage;

std::vector<float> DecodedSample::Decode(const SampleImage& image, int sampleId)
{
    const auto& samples = image.GetSamples();
    // For an empty list the upper bound is -1, which leaves no valid number.
    _ThrowIfOutOfRange<int>(sampleId, 0, static_cast<int>(samples.size()) - 1);
    const SampleImage::Sample& record = *samples[static_cast<std::size_t>(sampleId)];
    return Decode(image, sampleId, record.GetStartAddress(), record.GetEndAddress());
}

std::vector<float> DecodedSample::Decode(const SampleImage& image, int sampleId, std::uint32_t first,
                                         std::uint32_t last)
{
    const auto& samples = image.GetSamples();
    _ThrowIfOutOfRange<int>(sampleId, 0, static_cast<int>(samples.size()) - 1);
    const SampleImage::Sample& record = *samples[static_cast<std::size_t>(sampleId)];
    // A damaged record must not size the buffer or read beyond the data.
    _ThrowIfFalse(first <= last && last < SampleImage::DataAreaSize);
    // The last address is included: 100 to 109 gives 10 points, and the decoder's end iterator is
    // therefore one past last.
    std::vector<float> points(last - first + 1);
    const auto data = image.GetSampleData().cbegin();
    image.DecodeSampleData(static_cast<std::int16_t>(record.GetFilterCoefficient1()),
                           static_cast<std::int16_t>(record.GetFilterCoefficient2()), data + first,
                           data + last + 1, points.begin());
    return points;
}

// A negative number becomes a huge index in the cast, so at() throws for it as for one past the
// end.
double DecodedSample::SamplingRate(const SampleImage& image, int sampleId)
{
    return SampleImage::ConvertPitchToSamplingRate(
        image.GetSamples().at(static_cast<std::size_t>(sampleId))->GetPitch());
}

} // namespace Velmora::Core::Tools
