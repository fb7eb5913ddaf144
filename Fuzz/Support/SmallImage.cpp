/*
 * Fills an image with three samples and three multisamples whose lengths, names and zones depend
 * on the variant, so that images of different variants can be told apart. Samples go in first, as
 * the zones refer to them by position.
 */
#include "SmallImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Fuzz
{
namespace
{

using Core::DataModels::SampleImage;

void AppendSample(SampleImage& image, std::uint32_t length, const std::wstring& name)
{
    std::vector<std::uint8_t> data(length);
    for (std::uint32_t i = 0; i < length; ++i)
    {
        data[i] = static_cast<std::uint8_t>(i * 29 + length);
    }
    // The addresses are tenths of the length, which keeps the loop and offset ones between start
    // and end: length 40 starts at 4, ends at 36 and has the others at 8 to 32.
    const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, length / 10, 9 * length / 10,
                                     length - 1, 2 * length / 10, 3 * length / 10, 4 * length / 10,
                                     5 * length / 10, 6 * length / 10, 7 * length / 10, 8 * length / 10, 0,
                                     2 * length, name);
    image.InsertSample(record, data.begin(), data.end(), static_cast<int>(image.GetSamples().size()));
}

void AppendMultisample(SampleImage& image, const std::vector<int>& sampleIds, const std::wstring& name)
{
    const auto id = static_cast<int>(image.GetMultisamples().size());
    image.InsertMultisample(id);
    image.GetMultisamples()[id]->SetName(name);
    for (int zone = 0; zone < static_cast<int>(sampleIds.size()); ++zone)
    {
        image.InsertIndex(id, zone);
        // Indices of all multisamples share one list, so the zone is found from its run's start.
        // Top keys rise by 24: 24, 48, 72.
        SampleImage::Index& index = *image.GetIndices()[image.GetMultisamples()[id]->GetStartIndex() + zone];
        index.SetTopKey(24 * (zone + 1));
        index.SetSampleId(sampleIds[zone]);
    }
}

} // namespace

// The variant must stay within 0 to 14: at 15 the third sample's length, 60 - 4 * 15, would be 0
// and length - 1 would wrap.
void BuildSmallImage(SampleImage& image, int variant)
{
    const std::wstring tag = std::to_wstring(variant);
    AppendSample(image, 40 + 8 * variant, L"Kick " + tag);
    AppendSample(image, 25, L"Snare " + tag);
    AppendSample(image, 60 - 4 * variant, L"Pad " + tag + L" with a long name");
    AppendMultisample(image, {0, 2}, L"Drums " + tag);
    AppendMultisample(image, {}, L"Empty " + tag);
    AppendMultisample(image, {1, -1, variant % 3}, L"Keys " + tag);
}

} // namespace Velmora::Fuzz
