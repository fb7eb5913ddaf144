/*
 * Stores sine tones in a SampleImage, exports them to a wave file and compares the file with the
 * decoded tones. A Stored value describes a tone, Add encodes and appends it, and the id it
 * returns goes to Export and to Decoded. Export writes through SampleExport and reads the file
 * back, while Decoded decodes the whole sample at once. Each test then applies the conversion,
 * reversal or gain it expects to the decoded points, so encoding losses are in both sides and
 * cancel out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "DataModels/SampleExport.h"
#include "MainDataModelTestSupport.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/MemoryStream.h"
#include "TestSupport/ComFailure.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/WaveFileContents.h"
#include "ToneEstimate.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Audio::StereoSample;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Testing::Cents;
using Testing::CyclesPerPoint;

// More points than the export's pieces of 16,384, so that the decoder's state carries across them.
constexpr std::uint32_t LongLength = 150000;
// Coefficients that make the stored bytes depend on the points before them.
constexpr std::int16_t Coefficient1 = 8192;
// Add encodes with this pair and also writes it into the record, and Decoded passes it again. All
// three uses must agree, or the expected points are wrong.
constexpr std::int16_t Coefficient2 = -4096;

// The loop is the position of its first point, counted from the start of the sample; it runs to
// the last point. Without one the sample is a one-shot.
struct Stored
{
    int pitch = 0;
    std::uint32_t length = LongLength;
    std::optional<std::uint32_t> loop;
    bool isReverse = false;
    bool isBoosted = false;
    double hertz = 440.0;
};

Stored Tone(int pitch, std::optional<std::uint32_t> loop = std::nullopt, double hertz = 440.0)
{
    Stored stored;
    stored.pitch = pitch;
    stored.loop = loop;
    stored.hertz = hertz;
    return stored;
}

// Leaves the loop as it is, so a loop must lie below the new length, as 500 does in 1000.
Stored Shortened(Stored stored, std::uint32_t length)
{
    stored.length = length;
    return stored;
}

Stored Flagged(Stored stored, bool isReverse, bool isBoosted)
{
    stored.isReverse = isReverse;
    stored.isBoosted = isBoosted;
    return stored;
}

// A mono file is compared through its left channel.
struct Exported : TestSupport::WaveFileContents
{
    std::vector<float> Left() const
    {
        std::vector<float> left;
        std::transform(frames.begin(), frames.end(), std::back_inserter(left),
                       [](const StereoSample<float>& frame) { return frame.left; });
        return left;
    }
};

class SampleExportTest : public testing::Test
{
protected:
    // A sine at the stored rate, encoded with the coefficients, appended with the record's flags and loop.
    int Add(const Stored& stored)
    {
        const double rate = SampleImage::ConvertPitchToSamplingRate(stored.pitch);
        std::vector<float> values(stored.length);
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            // Dividing by the rate belonging to the pitch keeps the tone at its frequency in
            // hertz, whatever rate it is stored at.
            values[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * stored.hertz * i / rate));
        }
        std::vector<std::uint8_t> bytes(values.size());
        image.EncodeSampleData(Coefficient1, Coefficient2, values.begin(), values.end(), bytes.begin());
        // The end address is the last point itself: 1000 points end at 999.
        const std::uint32_t end = stored.length - 1;
        const SampleImage::Sample record(static_cast<std::int16_t>(stored.pitch), 0, stored.isReverse,
                                         !stored.loop.has_value(), stored.isBoosted, Coefficient1, Coefficient2,
                                         0, 0, stored.loop.value_or(0), end, 0, 0, 0, 0, 0, 0, 0, 0,
                                         2 * stored.length, L"Tone");
        // The new sample goes behind the existing ones, so ids returned earlier stay valid within
        // a test.
        const int id = static_cast<int>(image.GetSamples().size());
        image.InsertSample(record, bytes.begin(), bytes.end(), id);
        return id;
    }

    // The sample's points as a whole decodes them.
    std::vector<float> Decoded(int id) const
    {
        const auto& sample = *image.GetSamples()[static_cast<std::size_t>(id)];
        // Both addresses are inclusive, hence the one added here and to the end iterator below.
        // They are read from the inserted record, because samples added earlier lie in the same
        // data.
        std::vector<float> values(sample.GetEndAddress() - sample.GetStartAddress() + 1);
        const auto data = image.GetSampleData().cbegin();
        image.DecodeSampleData(Coefficient1, Coefficient2, data + sample.GetStartAddress(),
                               data + sample.GetEndAddress() + 1, values.begin());
        return values;
    }

    // Each call uses the same file name, so the contents are read into memory before the next
    // export.
    Exported Export(const std::vector<int>& ids, const SampleExport::Settings& settings) const
    {
        const auto path = folder.WidePath("out.wav");
        {
            const SampleExport exported(image, ids, settings);
            // The encoded bytes reach Write as a stream over the image's whole data, in which both
            // sides of a stereo pair can be found.
            Orbilex::Core::MemoryStream data(std::span(image.GetSampleData()));
            FileStream file(path, Stream::Mode::Write);
            exported.Write(data, file);
            // The file has to be closed before it is read back below.
            file.Close();
        }
        return {TestSupport::WaveFileContents::Read(path)};
    }

    // Another size fails the test, but the points both have are still compared, so the result
    // stays meaningful and no index runs past the shorter one.
    static double WorstDifference(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        EXPECT_EQ(actual.size(), expected.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        {
            worst = std::max(worst, std::abs(static_cast<double>(actual[i]) - expected[i]));
        }
        return worst;
    }

    SampleImage image;
    TestSupport::TemporaryFolder folder;
};

SampleExport::Settings AsPlayed(ExportRate rate = ExportRate::Standard())
{
    SampleExport::Settings settings;
    settings.rate = rate;
    settings.isAsPlayed = true;
    return settings;
}

// In pieces and from the bytes alone, the export writes what decoding and converting the whole sample give.
TEST_F(SampleExportTest, StreamsWhatTheWholeSampleConvertsTo)
{
    // A pitch is a whole number, so the stored rate is the nearest one to 22050 Hz that a pitch
    // can give.
    const int pitch22050 = static_cast<int>(std::lround(SampleImage::ConvertSamplingRateToPitch(22050.0)));
    const struct
    {
        // The standard rate takes 22050 Hz up to 32000 and leaves 48000 as it is. The last loop
        // has 1000 points, which is 918.75 at 44100 Hz, so its length has to be rounded to whole
        // points.
        Stored stored;
        ExportRate rate;
        std::int32_t fileRate;
    } cases[] = {
        {Tone(0), ExportRate::Standard(), 48000},
        {Tone(0, 100000), ExportRate::Standard(), 48000},
        {Tone(pitch22050), ExportRate::Standard(), 32000},
        {Tone(pitch22050, 120000), ExportRate::Standard(), 32000},
        {Tone(0, 149000), ExportRate::Given(44100), 44100},
    };
    for (const auto& c : cases)
    {
        const int id = Add(c.stored);
        SampleExport::Settings settings;
        settings.rate = c.rate;
        const SampleExport exported(image, {id}, settings);
        // The conversion runs over the whole sample in one go, which gives the reference for the
        // export's pieces.
        const std::vector<float> expected = exported.GetConversion().Apply(Decoded(id));
        const Exported file = Export({id}, settings);
        EXPECT_EQ(file.rate, c.fileRate);
        EXPECT_EQ(file.channelCount, 1u);
        // A difference of 1e-5 lies about 94 dB below the tone's peak of 0.5.
        EXPECT_LE(WorstDifference(file.Left(), expected), 1e-5) << c.fileRate << " loop " << c.stored.loop.value_or(0);
        ASSERT_EQ(file.loop.has_value(), c.stored.loop.has_value());
        if (file.loop)
        {
            EXPECT_EQ(file.loop->start, exported.GetConversion().GetLoopPoint());
            // The loop end in the file is inclusive too, so it is the last frame.
            EXPECT_EQ(file.loop->end, file.frames.size() - 1);
        }
    }
}

TEST_F(SampleExportTest, AsPlayedReversesFromTheEndToTheLoopAndBoosts)
{
    // Twelve decibels are a factor of about 3.98, which lifts the peak of 0.5 to nearly 2. The
    // file must hold values beyond one without clipping them.
    const float boost = static_cast<float>(std::pow(10.0, 12.0 / 20.0));
    const struct
    {
        Stored stored;
        bool isAsPlayed;
        bool isReversed;
        float gain;
        std::optional<std::uint32_t> loopStart;
    } cases[] = {
        // Looping backwards: from the end down to the loop, then again from the end, so all of it loops.
        {Flagged(Tone(0, 30000), true, false), true, true, 1.0f, 0},
        // A one-shot plays from the end to the loop address as well, once.
        {Flagged(Shortened(Tone(0), 1000), true, false), true, true, 1.0f, std::nullopt},
        {Flagged(Tone(0, 30000), false, true), true, false, boost, 30000},
        {Flagged(Tone(0, 30000), true, true), false, false, 1.0f, 30000},
    };
    for (const auto& c : cases)
    {
        const int id = Add(c.stored);
        SampleExport::Settings settings = AsPlayed();
        // The last case has both flags set but is not exported as played, so its points and loop
        // must come out as stored.
        settings.isAsPlayed = c.isAsPlayed;
        std::vector<float> expected = Decoded(id);
        if (c.isReversed)
        {
            // The points before the loop are never reached backwards. With a loop at 30000, 120000
            // points remain and the first one played is 149999. A one-shot has loop address 0 here
            // and keeps all its points.
            expected.erase(expected.begin(), expected.begin() + c.stored.loop.value_or(0));
            std::reverse(expected.begin(), expected.end());
        }
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [&](float value) { return value * c.gain; });
        const Exported file = Export({id}, settings);
        EXPECT_LE(WorstDifference(file.Left(), expected), 1e-6) << id;
        ASSERT_EQ(file.loop.has_value(), c.loopStart.has_value()) << id;
        if (file.loop)
        {
            EXPECT_EQ(file.loop->start, *c.loopStart) << id;
        }
    }
}

TEST_F(SampleExportTest, AReverseToneResampledKeepsItsPitch)
{
    const int pitch = static_cast<int>(std::lround(SampleImage::ConvertSamplingRateToPitch(22050.0)));
    for (const bool isLooped : {false, true})
    {
        // The loop at 2205 makes the looped case leave out the first tenth of a second.
        const int id = Add(Flagged(Tone(pitch, isLooped ? std::optional<std::uint32_t>(2205) : std::nullopt), true, false));
        const Exported file = Export({id}, AsPlayed());
        EXPECT_EQ(file.rate, 32000);
        // Cycles per point times the file's rate is the frequency in hertz, and one cent at 440 Hz
        // is about 0.25 Hz. Points left at 22050 Hz in a file marked 32000 would sound some 645
        // cents high.
        EXPECT_NEAR(Cents(CyclesPerPoint(file.Left()) * file.rate, 440.0), 0.0, 1.0) << isLooped;
    }
}

TEST_F(SampleExportTest, AStereoPairTakesEachSideToItsChannel)
{
    const int left = Add(Tone(0, 100000, 440.0));
    // Another frequency than on the left makes exchanged channels show.
    const int right = Add(Tone(0, 100000, 660.0));
    const Exported file = Export({left, right}, SampleExport::Settings());
    EXPECT_EQ(file.channelCount, 2u);
    std::vector<float> rightValues;
    std::transform(file.frames.begin(), file.frames.end(), std::back_inserter(rightValues),
                   [](const StereoSample<float>& frame) { return frame.right; });
    // Pitch 0 needs no rate conversion here and no gain applies, so the points must match exactly.
    EXPECT_LE(WorstDifference(file.Left(), Decoded(left)), 0.0);
    EXPECT_LE(WorstDifference(rightValues, Decoded(right)), 0.0);

    // Sides of another length, rate or loop cannot share one file.
    const int shorter = Add(Shortened(Tone(0, 500), 1000));
    const int otherLoop = Add(Tone(0, 90000));
    for (const int other : {shorter, otherLoop})
    {
        EXPECT_FALSE(SampleExport::ArePlayedAlike(image, {left, other}, false));
        // The constructor refuses such a pair by itself, whether or not the caller asked
        // ArePlayedAlike first.
        EXPECT_EQ(TestSupport::ResultCodeOf([&] { const SampleExport refused(image, {left, other}, {}); }),
                  Orbilex::Core::E_FAIL);
    }
    EXPECT_TRUE(SampleExport::ArePlayedAlike(image, {left, right}, false));
}

} // namespace
} // namespace Velmora::Core::DataModels
