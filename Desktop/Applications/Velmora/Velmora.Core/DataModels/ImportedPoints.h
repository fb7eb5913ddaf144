#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "DataModels/WaveImportSettings.h"
#include "DataModels/WaveLayout.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Multimedia/WaveStream.h"

namespace Velmora::Core::DataModels
{

// The points of a WAVE file's channels as an import stores them before their scaling: the layout's frames,
// a value that is not finite as 0, faded in and out, at the layout's rate. They come in pieces, and from
// the start again after Rewind, so that finding a peak and encoding each take a pass over the file instead
// of holding its points. Points that are resampled are converted whole and then held.
class ImportedPoints
{
public:
    // Points a piece holds: small enough to stay in the cache between the steps that each piece goes
    // through, large enough that the calls cost nothing beside them.
    static constexpr std::size_t PieceSize = 16384;

    // The stream is attached for reading; it and the layout outlive this. The settings are those the
    // layout was made with.
    ImportedPoints(Orbilex::Multimedia::WaveStream& wave, const WaveLayout& layout,
                   const WaveImportSettings& settings);

    std::size_t GetChannelCount() const { return pieces.size(); }
    // Points per channel, as stored.
    std::uint64_t GetPointCount() const { return layout.GetStoredPointCount(); }

    // Makes the next piece of every channel, of the same size for each; 0 after the last.
    std::size_t Read();
    // The channel's points of the last piece made; the caller may change them.
    std::span<float> GetPiece(std::size_t channel) { return std::span(pieces[channel]).first(pieceLength); }
    // The next Read starts from the first point.
    void Rewind();

private:
    // The next points of the kept frames, as they are before a conversion of the rate.
    std::size_t ReadFromFile();
    template <class Frame> void ReadFrames(std::vector<Frame>& frames, std::size_t count);
    void Fade(std::size_t count);
    std::size_t ReadHeld();

    Orbilex::Multimedia::WaveStream& wave;
    const WaveLayout& layout;
    std::size_t fadeIn = 0;
    std::size_t fadeOut = 0;
    // Of the kept frames, the next one to read.
    std::uint64_t position = 0;
    std::vector<float> monauralFrames;
    std::vector<Orbilex::Audio::StereoSample<float>> stereoFrames;
    std::vector<std::vector<float>> pieces;
    std::size_t pieceLength = 0;
    // Resampled points, whole; empty when the rate stays.
    std::vector<std::vector<float>> held;
};

} // namespace Velmora::Core::DataModels
