#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::DataModels::Testing
{

// Little-endian file bytes built field by field, for fixtures written straight into the files.
class ImageBytes
{
public:
    ImageBytes& U8(std::uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    ImageBytes& U16(std::uint16_t value)
    {
        return U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8));
    }
    ImageBytes& U32(std::uint32_t value)
    {
        return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
    }
    // Exactly the given bytes; names are 24 of them in the files. Byte by byte, as GCC 12 takes a range
    // insert here, inlined into a test, for an overflow (-Wstringop-overflow) that is none.
    ImageBytes& Text(const std::string& text)
    {
        for (const char character : text)
        {
            U8(static_cast<std::uint8_t>(character));
        }
        return *this;
    }
    ImageBytes& Header(std::uint32_t multisampleCount, std::uint32_t indexCount, std::uint32_t sampleCount)
    {
        return Text("KORG0001").U32(0).U32(multisampleCount).U32(0).U32(indexCount).U32(sampleCount);
    }

    const std::vector<std::uint8_t>& Get() const { return bytes; }

    // The bytes a record holds, which are its bytes in the file.
    template <class Record> static std::vector<std::uint8_t> Of(const Record& record)
    {
        std::vector<std::uint8_t> bytes(sizeof(Record));
        std::memcpy(bytes.data(), &record, sizeof(Record));
        return bytes;
    }

    // A "SAMPLE.IMG" of zeros and the trailer.
    static std::vector<std::uint8_t> EmptySampleData()
    {
        std::vector<std::uint8_t> data(SampleImage::SampleDataSize, 0);
        std::copy(SampleImage::Trailer.begin(), SampleImage::Trailer.end(), data.end() - 4);
        return data;
    }

private:
    std::vector<std::uint8_t> bytes;
};

} // namespace Velmora::Core::DataModels::Testing
