/*
 * Builds images from a shape with seeded generators, so that runs are comparable. The samples'
 * lengths, data bytes and records are drawn from one generator in that order, and the zones'
 * samples from a second one; adding, dropping or reordering a draw changes what follows it. The
 * zones refer to samples by id, counted from 0, which is why an image has to be empty before it is
 * filled.
 */
#include "ImageFixture.h"

#include <array>
#include <random>
#include <string>
#include <vector>

namespace Velmora::Benchmarks
{
namespace
{

constexpr std::uint32_t Seed = 20'261'222u;
constexpr int HighestKey = 127;

// Emphasis-filter coefficient pairs as a user picks them: none, a mild and a strong one.
constexpr std::array<std::array<std::int16_t, 2>, 4> CoefficientPairs{
    {{0, 0}, {8192, 0}, {12288, -2048}, {-4096, 0}}};

// The lengths of the samples: the long one at its place, the others sharing the rest of the area in
// lengths that vary by a factor of three.
std::vector<std::uint32_t> SampleLengths(const ImageFixture::Shape& shape, std::mt19937& random)
{
    const std::uint32_t area = ImageFixture::SampleImage::DataAreaSize - shape.freeBytes;
    // The shape must leave room for the long sample: both values are unsigned, and a smaller area
    // would wrap around to a huge rest.
    const std::uint64_t rest = area - ImageFixture::LongSampleLength;
    const int others = shape.sampleCount - 1;
    std::uniform_int_distribution<std::uint64_t> weight(500, 1500);
    std::vector<std::uint64_t> weights(static_cast<std::size_t>(others));
    std::uint64_t total = 0;
    for (std::uint64_t& value : weights)
    {
        value = weight(random);
        total += value;
    }
    std::vector<std::uint32_t> lengths;
    std::uint64_t reached = 0;
    std::uint64_t boundary = 0;
    for (const std::uint64_t value : weights)
    {
        reached += value;
        // Rounds the running boundary instead of each length, so that rounding errors do not add
        // up and the last boundary is exactly the rest. A rest of 100 with weights 500, 1000 and
        // 1500 gives boundaries 16, 50 and 100, thus lengths 16, 34 and 50.
        const std::uint64_t next = rest * reached / total;
        lengths.push_back(static_cast<std::uint32_t>(next - boundary));
        boundary = next;
    }
    lengths.insert(lengths.begin() + ImageFixture::GetLongSampleId(shape), ImageFixture::LongSampleLength);
    return lengths;
}

// The length must be at least 1, or length - 1 wraps around.
ImageFixture::SampleImage::Sample SampleRecord(std::uint32_t length, int sampleId, std::mt19937& random)
{
    std::uniform_int_distribution<int> pitch(-1536, 1536);
    std::uniform_int_distribution<std::size_t> pair(0, CoefficientPairs.size() - 1);
    const auto& coefficients = CoefficientPairs[pair(random)];
    // The product is taken in 64 bits because nine times a large length may not fit in 32. The
    // long sample's tenth(9) is 9,437,184 / 10, rounded down to 943,718.
    const auto tenth = [length](std::uint32_t k)
    { return static_cast<std::uint32_t>(std::uint64_t{k} * length / 10); };
    return {static_cast<std::int16_t>(pitch(random)),
            0,
            false,
            false,
            false,
            coefficients[0],
            coefficients[1],
            0,
            tenth(1),
            tenth(9),
            length - 1,
            tenth(2),
            tenth(3),
            tenth(4),
            tenth(5),
            tenth(6),
            tenth(7),
            tenth(8),
            0,
            2 * length,
            L"Sample " + std::to_wstring(sampleId)};
}

} // namespace

void ImageFixture::Fill(SampleImage& image, const Shape& shape)
{
    AddSamples(image, shape);
    AddMultisamples(image, shape);
}

void ImageFixture::WritePair(const stdext::tstring& folder, const Shape& shape)
{
    SampleImage image;
    Fill(image, shape);
    image.Save(folder);
}

const TestSupport::TemporaryFolder& ImageFixture::GetFullPairFolder()
{
    static const TestSupport::TemporaryFolder folder;
    // A static local is initialised once, even when threads race to the first call, and folder is
    // declared first because the lambda writes into it. If writing throws, the next call tries
    // again.
    static const bool written = []
    {
        WritePair(folder.WidePath(), Shape{});
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

// Samples first: then no zone needs renumbering while they are added.
void ImageFixture::AddSamples(SampleImage& image, const Shape& shape)
{
    std::mt19937 random(Seed);
    const std::vector<std::uint32_t> lengths = SampleLengths(shape, random);
    // The same size that the lengths were made to share, so the samples' slices follow one another
    // through the data without gaps.
    std::vector<std::uint8_t> data(SampleImage::DataAreaSize - shape.freeBytes);
    for (std::uint8_t& byte : data)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    auto next = data.cbegin();
    for (int sampleId = 0; sampleId < shape.sampleCount; ++sampleId)
    {
        const std::uint32_t length = lengths[static_cast<std::size_t>(sampleId)];
        image.InsertSample(SampleRecord(length, sampleId, random), next, next + length, sampleId);
        next += length;
    }
}

// Each multisample's zones rise evenly over the keyboard and play used samples picked at random.
void ImageFixture::AddMultisamples(SampleImage& image, const Shape& shape)
{
    // A seed of its own keeps these picks from repeating the sequence that made the samples.
    std::mt19937 random(Seed + 1);
    std::uniform_int_distribution<int> sample(0, shape.sampleCount - 1);
    for (int multisampleId = 0; multisampleId < shape.multisampleCount; ++multisampleId)
    {
        image.InsertMultisample(multisampleId);
        SampleImage::Multisample& multisample =
            *image.GetMultisamples()[static_cast<std::size_t>(multisampleId)];
        multisample.SetName(L"Multisample " + std::to_wstring(multisampleId));
        for (int zone = 0; zone < shape.indicesPerMultisample; ++zone)
        {
            image.InsertIndex(multisampleId, zone);
            // The zones of the multisamples lie in one list of the image, so a zone is found at
            // its multisample's start index plus its own number.
            SampleImage::Index& index =
                *image.GetIndices()[static_cast<std::size_t>(multisample.GetStartIndex() + zone)];
            // Counting from zone + 1 puts the last zone's top key exactly on the highest key: 20
            // zones get 6, 12, 19 and so on up to 127.
            const int key = (zone + 1) * HighestKey / shape.indicesPerMultisample;
            index.SetTopKey(key);
            index.SetOriginalKey(key);
            const int sampleId = sample(random);
            // An unused id leaves remainder 3 when divided by 4, so it is at least 3 and the id
            // before it is a used one: 7 becomes 6.
            index.SetSampleId(IsUnusedSample(sampleId) ? sampleId - 1 : sampleId);
        }
    }
}

} // namespace Velmora::Benchmarks
