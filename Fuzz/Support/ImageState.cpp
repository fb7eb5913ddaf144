/*
 * Copies an image into plain byte vectors, so that a state taken before an operation can be
 * compared with one taken after it, whatever happens to the image meanwhile.
 */
#include "ImageState.h"

#include <algorithm>
#include <cstring>

namespace Velmora::Fuzz
{
namespace
{

// Copies the object's memory as it stands, so Record must be trivially copyable and its layout
// decides the bytes.
template <class Record> void AppendBytes(std::vector<std::uint8_t>& bytes, const Record& record)
{
    const std::size_t size = bytes.size();
    bytes.resize(size + sizeof(Record));
    std::memcpy(bytes.data() + size, &record, sizeof(Record));
}

template <class List> void AppendList(std::vector<std::uint8_t>& bytes, const List& list)
{
    for (const auto& record : list)
    {
        AppendBytes(bytes, *record);
    }
}

} // namespace

ImageState::ImageState(const Core::DataModels::SampleImage& image, std::size_t dataEnd)
    : records(RecordBytesOf(image)), actualSampleDataSize(image.GetActualSampleDataSize())
{
    const auto& sampleData = image.GetSampleData();
    // An end past the data is cut to its size, so any dataEnd works.
    data.assign(sampleData.begin(), sampleData.begin() + std::min(dataEnd, sampleData.size()));
}

std::vector<std::uint8_t> ImageState::RecordBytesOf(const Core::DataModels::SampleImage& image)
{
    std::vector<std::uint8_t> bytes;
    AppendBytes(bytes, image.GetMetaImageHeader());
    AppendList(bytes, image.GetMultisamples());
    AppendList(bytes, image.GetIndices());
    AppendList(bytes, image.GetSamples());
    return bytes;
}

} // namespace Velmora::Fuzz
