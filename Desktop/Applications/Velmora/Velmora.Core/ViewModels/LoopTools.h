#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/LoopFinder.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// The loop tools of one sample as the shell's loop command and the desktop's loop seam window use them: the
// sides searched and changed together (a NAME-L and NAME-R pair keeps one loop), the default search, the
// loop set on every side and the crossfade baked across the seam, each one step of Undo.
class LoopTools
{
public:
    // The sample with its other side when they can share a loop: as long as each other, and, for a
    // crossfade, with the same loop.
    struct Sides
    {
        std::vector<int> samples;
        std::vector<std::vector<float>> sounds;
        // What leaves the other side of a pair out, said as a warning: none when nothing does.
        stdext::tstring leftOut;
    };

    // A crossfade that changes data another sample plays too.
    struct SharedData
    {
        int sampleId;
        std::uint32_t first;
        std::uint32_t last;
        std::vector<int> sharers;
    };

    struct Crossfaded
    {
        int sampleId;
        std::uint32_t first;
        std::uint32_t end;
        double seamBefore;
        double seam;
    };

    // "sample 3 Pad-L": a sample as the messages name it.
    static stdext::tstring Label(const DataModels::SampleImage& image, int sampleId);
    static std::size_t ToPoints(double milliseconds, double samplingRate);
    static Sides FindSides(const DataModels::SampleImage& image, int sampleId, bool needsSameLoop);
    // The seam of the loop the sides have now, measured over both sides together.
    static double GetCurrentSeam(const DataModels::SampleImage& image, int sampleId,
                                 const std::vector<std::vector<float>>& sounds);
    // The search within the stretch, in points from the sample's start (from a fifth of the sample, where
    // the attack has passed, to its end unless given), for loops of at least 100 ms or half the stretch.
    static Tools::LoopFinder::Search MakeSearch(const DataModels::SampleImage& image, int sampleId,
                                                std::size_t size,
                                                std::optional<std::pair<std::size_t, std::size_t>> stretch = {});
    // Sets the candidate on every side; positions count from each side's start.
    static void ApplyLoop(MainWindowViewModel& viewModel, const std::vector<int>& samples,
                          const Tools::LoopFinder::Candidate& candidate);

    // The crossfade's length in points; refuses one shorter than a point or longer than a side's loop allows.
    static std::size_t GetCrossfadePoints(const DataModels::SampleImage& image, const std::vector<int>& samples,
                                          double milliseconds);
    static std::vector<SharedData> FindSharedData(const DataModels::SampleImage& image,
                                                  const std::vector<int>& samples, std::size_t points);
    // "the crossfade changes addresses 100 to 199 of sample 3 Pad-L, which sample 5 Pad copied also play".
    static stdext::tstring Describe(const DataModels::SampleImage& image, const SharedData& shared);
    // The bytes that a sample's own copy of its data takes.
    static std::uint32_t GetOwnCopySize(const DataModels::SampleImage& image, int sampleId);
    // Gives every side whose crossfade changes shared data its own copy first (the ids in separated), then
    // bakes the crossfade into each side's data.
    static std::vector<Crossfaded> Crossfade(MainWindowViewModel& viewModel, const std::vector<int>& samples,
                                             std::size_t points, std::vector<int>& separated);
};

} // namespace Velmora::Core::ViewModels
