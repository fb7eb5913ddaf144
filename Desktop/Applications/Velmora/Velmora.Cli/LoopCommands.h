#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Tools/LoopFinder.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Cli
{

// loop: the seam of sample N's loop, the search for loops that do not click (--find, --apply) and the
// crossfade baked across the seam (--crossfade). A sample that is one side of a stereo pair, NAME-L or NAME-R,
// is searched and changed with its other side, so that both keep the same loop.
class LoopCommands
{
public:
    explicit LoopCommands(CommandRegistrar& registrar);

private:
    // The sample with its other side when they can share a loop: as long as each other, and, for a
    // crossfade, with the same loop.
    struct Sides
    {
        std::vector<int> samples;
        std::vector<std::vector<float>> sounds;
    };

    ExitStatus Run();
    void RequireUsableOptions() const;
    Sides FindSides(Document& document, bool needsSameLoop) const;
    Core::Tools::LoopFinder::Search MakeSearch(Document& document, const Sides& sides) const;
    void Find(Document& document, const Sides& sides);
    void PrintCandidates(const Core::Tools::LoopFinder::Result& result, std::uint32_t start,
                         double was);
    void ApplyLoop(Document& document, const Sides& sides, const Core::Tools::LoopFinder::Candidate& best);
    void Crossfade(Document& document, const Sides& sides);
    // Refuses a crossfade over data that other samples play, unless the sample may take its own copy.
    void SeparateIfShared(Document& document, int sampleId, std::uint32_t first, std::uint32_t last);

    Session& session;
    std::string folder;
    std::string outputFolder;
    int sampleNumber = -1;
    bool isFinding = false;
    bool isApplying = false;
    bool isOwnCopy = false;
    std::optional<std::uint32_t> near;
    std::vector<std::uint32_t> between;
    std::optional<double> minimumLengthMilliseconds;
    std::optional<double> crossfadeMilliseconds;
    std::size_t count = 5;
    Output::Json json;
};

} // namespace Velmora::Cli
