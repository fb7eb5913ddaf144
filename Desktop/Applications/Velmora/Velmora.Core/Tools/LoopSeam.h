#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// How much a loop's jump differs from the sound's own continuation, in dB; lower is better. After the loop's
// end the sound goes on with the loop's start, so the points that led up to the end should be those that
// lead up to the start: the score compares the window before the end with the window before the start, its
// weight rising towards the jump so that a step or kink there counts most, as the energy of their
// difference against the energy of both windows. Two equal windows give PerfectDecibels, two unrelated
// ones about 0 dB, a jump into the opposite phase +3 dB.
//
// A forward and a reverse loop have the same seam: a reverse loop leaves the start for the end, and what it
// plays after the jump (the end's window, backwards) is compared with what would have followed (the start's).
class LoopSeam
{
public:
    static constexpr double PerfectDecibels = -120.0;
    // Above this a seam may be heard as a click; the 8-bit companding noise of a whole-period loop stays well
    // below it.
    static constexpr double DefaultClickDecibels = -20.0;

    // The window for a sound at the sampling rate: 5 ms.
    static std::size_t WindowPoints(double samplingRate);

    // Of a loop from the point loop to the point end (inclusive), both counted in the channels, which are the
    // sides of one sound (one for mono) with at least end + 1 points each. Before the first point the
    // decoder rests at 0, so the window before a loop at the first points is filled with silence.
    static double Score(std::span<const std::vector<float>> channels, std::size_t loop, std::size_t end,
                        std::size_t window);
    // The sound on either side of the jump, for a picture of the seam: played is what the loop plays, the
    // points before the end and then those from the loop's start on; own is the sound's own continuation,
    // the points before the loop's start and then the same points from it on. Both hold 2 × points values,
    // the jump between the first half and the second.
    struct Sides
    {
        std::vector<float> played;
        std::vector<float> own;
    };
    static Sides AroundJump(const std::vector<float>& sound, std::size_t loop, std::size_t end, std::size_t points);

    // The seam of the sample's own loop; none for a one-shot sample, which does not loop, and for a record
    // whose start and end do not lie within the sample data.
    static std::optional<double> OfSample(const DataModels::SampleImage& image, int sampleId);
};

} // namespace Velmora::Core::Tools
