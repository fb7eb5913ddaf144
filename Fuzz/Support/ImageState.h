#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Fuzz
{

// What an image holds: the header and the records as their file bytes, the actual data size, and the
// sample data up to a given end. Two states are equal when nothing of that differs.
class ImageState
{
public:
    ImageState(const Core::DataModels::SampleImage& image, std::size_t dataEnd);

    // The bytes that "META.IMG" would hold.
    static std::vector<std::uint8_t> RecordBytesOf(const Core::DataModels::SampleImage& image);

    friend bool operator==(const ImageState&, const ImageState&) = default;

private:
    std::vector<std::uint8_t> records;
    std::uint32_t actualSampleDataSize = 0;
    std::vector<std::uint8_t> data;
};

} // namespace Velmora::Fuzz
