#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Tools/LoopFinder.h"
#include "ViewModels/LoopTools.h"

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
    ExitStatus Run();
    void RequireUsableOptions() const;
    Core::ViewModels::LoopTools::Sides FindSides(Document& document, bool needsSameLoop) const;
    Core::Tools::LoopFinder::Search MakeSearch(Document& document, const Core::ViewModels::LoopTools::Sides& sides) const;
    void Find(Document& document, const Core::ViewModels::LoopTools::Sides& sides);
    void PrintCandidates(const Core::Tools::LoopFinder::Result& result, std::uint32_t start,
                         double was);
    void ApplyLoop(Document& document, const Core::ViewModels::LoopTools::Sides& sides, const Core::Tools::LoopFinder::Candidate& best);
    void Crossfade(Document& document, const Core::ViewModels::LoopTools::Sides& sides);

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
