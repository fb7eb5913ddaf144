#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DataModels/ExportRate.h"
#include "DataModels/RateConversion.h"
#include "DataModels/SampleImage.h"
#include "Orbilex/Core/Stream.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"

namespace Velmora::Core::DataModels
{

// One sample, or the two sides of a stereo pair, written as a WAVE file that plays at the sample's pitch.
// Only the sample's own bytes are read, and they are decoded, resampled and written in pieces, so that the
// memory taken does not grow with the sample's length and the file may go to a pipe.
class SampleExport
{
public:
    struct Settings
    {
        ExportRate rate = ExportRate::Standard();
        Orbilex::Multimedia::WaveBitDepth bitDepth = Orbilex::Multimedia::WaveBitDepth::Float32;
        // Reverse and Boost12dB as the instrument plays them: a reverse sample from its end down to its loop
        // (repeating from the end unless it is a one-shot), a boosted one 12 dB louder. Otherwise the points
        // from start to end as they are stored.
        bool isAsPlayed = false;
        // The unity note of the file's smpl chunk; without one, the original key of the first zone that
        // plays the (left) sample, else middle C.
        std::optional<int> key;
    };

    // One sample id, or a pair's left and right; the records are the image's, which outlives this. A
    // damaged record's addresses are refused (out of range), and so are sides that do not play alike (the
    // same rate, length and loop: E_FAIL).
    SampleExport(const SampleImage& image, const std::vector<int>& sampleIds, const Settings& settings);

    // Whether the samples play at the same rate, for as many points, with the same loop, as the sides of
    // one file must.
    static bool ArePlayedAlike(const SampleImage& image, const std::vector<int>& sampleIds, bool isAsPlayed);

    std::int32_t GetFileRate() const { return fileRate; }
    // The points and loop of the file.
    const RateConversion& GetConversion() const { return conversion; }

    // Reads the samples' bytes from sampleData, which holds "SAMPLE.IMG" from its first byte on, and writes
    // the file front to back.
    void Write(Orbilex::Core::Stream& sampleData, Orbilex::Core::Stream& file) const;

    // The points of a sample that the file holds, and their loop, before any resampling.
    struct Side
    {
        const SampleImage::Sample* sample = nullptr;
        // From the sample's start address: the first point played and how many.
        std::uint64_t firstPoint = 0;
        std::uint64_t pointCount = 0;
        // The last points that repeat; 0 for none.
        std::uint64_t loopLength = 0;
        bool isReversed = false;
        float gain = 1.0f;
    };

private:
    const SampleImage& image;
    std::vector<int> sampleIds;
    Settings settings;
    std::vector<Side> sides;
    std::int32_t fileRate = 0;
    RateConversion conversion;
};

} // namespace Velmora::Core::DataModels
