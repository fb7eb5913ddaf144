/*
 * Finds the two sides of a stereo sound by name alone. Both public searches go through
 * FindPartner, which reads the side from the suffix, builds the opposite name and looks for it
 * among the records of the same kind.
 */
#include "Tools/StereoPair.h"

#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::Tools
{
namespace
{

// The records pad their names with blanks; a partner has the same name up to the other side's suffix.
template <typename Records>
std::optional<int> FindPartner(const Records& records, int id)
{
    const stdext::tstring name = ViewModels::TrimName(records.at(static_cast<std::size_t>(id))->GetName());
    const StereoPair::Side side = StereoPair::SideOf(name);
    if (side == StereoPair::Side::Both)
    {
        return std::nullopt;
    }
    // PIANO-L loses its last two characters and becomes PIANO-R. Cutting by the left suffix's size
    // serves both sides because the suffixes are equally long.
    const stdext::tstring partnerName =
        StereoPair::SideName(name.substr(0, name.size() - StereoPair::LeftSuffix.size()),
                             side == StereoPair::Side::Left ? StereoPair::Side::Right : StereoPair::Side::Left);
    for (int partner = 0; partner < static_cast<int>(records.size()); ++partner)
    {
        // Both names are trimmed, so padding does not matter, but case does. With duplicate names
        // the lowest index wins.
        if (partner != id &&
            ViewModels::TrimName(records[static_cast<std::size_t>(partner)]->GetName()) == partnerName)
        {
            return partner;
        }
    }
    return std::nullopt;
}

} // namespace

StereoPair::Side StereoPair::SideOf(const stdext::tstring& name)
{
    const stdext::tstring trimmed = ViewModels::TrimName(name);
    return trimmed.ends_with(LeftSuffix) ? Side::Left : trimmed.ends_with(RightSuffix) ? Side::Right : Side::Both;
}

// Appends to the name as given, without trimming, so padding would end up before the suffix.
stdext::tstring StereoPair::SideName(const stdext::tstring& name, Side side)
{
    switch (side)
    {
    case Side::Left:
        return name + stdext::tstring(LeftSuffix);
    case Side::Right:
        return name + stdext::tstring(RightSuffix);
    case Side::Both:
        break;
    }
    return name;
}

std::optional<int> StereoPair::FindMultisamplePartner(const DataModels::SampleImage& image, int multisampleId)
{
    return FindPartner(image.GetMultisamples(), multisampleId);
}

std::optional<int> StereoPair::FindSamplePartner(const DataModels::SampleImage& image, int sampleId)
{
    return FindPartner(image.GetSamples(), sampleId);
}

} // namespace Velmora::Core::Tools
