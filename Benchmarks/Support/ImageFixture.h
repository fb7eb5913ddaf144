#pragma once

#include <cstdint>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Benchmarks
{

// The generated images that the benchmarks work on. The "full" one holds 4,000 samples whose data fills
// the whole data area, 500 multisamples and 10,000 indices (20 zones each). One sample in the middle of
// the list is long (1,048,576 points); the others share the rest of the area in varied lengths. Every
// fourth sample (ids 3, 7, 11, ...) is used by no zone, so it can be removed.
class ImageFixture
{
public:
    using SampleImage = Core::DataModels::SampleImage;

    struct Shape
    {
        int sampleCount = 4000;
        int multisampleCount = 500;
        int indicesPerMultisample = 20;
        // Bytes of the data area left free after the samples.
        std::uint32_t freeBytes = 0;
    };

    static constexpr std::uint32_t LongSampleLength = 1'048'576;

    // Fills an empty image with the shape; the same shape always gives the same image.
    static void Fill(SampleImage& image, const Shape& shape);
    // Fills a new image with the shape and saves it into the folder.
    static void WritePair(const stdext::tstring& folder, const Shape& shape);
    // A temporary folder holding the full pair, written on the first call; it lasts until the process ends.
    static const TestSupport::TemporaryFolder& GetFullPairFolder();

    static int GetLongSampleId(const Shape& shape) { return shape.sampleCount / 2; }
    static bool IsUnusedSample(int sampleId) { return sampleId % 4 == 3; }

private:
    static void AddSamples(SampleImage& image, const Shape& shape);
    static void AddMultisamples(SampleImage& image, const Shape& shape);
};

} // namespace Velmora::Benchmarks
