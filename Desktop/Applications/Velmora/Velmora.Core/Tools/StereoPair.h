#pragma once

#include <optional>
#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Two records named NAME-L and NAME-R are the two sides of one stereo sound: a stereo WAVE comes in as such
// a pair of samples, and a multisample built from them as such a pair of multisamples. The names are the
// only link the records have, so every tool that treats the two sides together finds them here.
class StereoPair
{
public:
    enum class Side
    {
        Both,
        Left,
        Right,
    };

    static constexpr std::wstring_view LeftSuffix = L"-L";
    static constexpr std::wstring_view RightSuffix = L"-R";

    // The side that a record name (padded or not) names; Both for a name of neither side.
    static Side SideOf(const stdext::tstring& name);
    // NAME-L for NAME and the side.
    static stdext::tstring SideName(const stdext::tstring& name, Side side);
    // The other side of a NAME-L or NAME-R multisample or sample, if the image holds it.
    static std::optional<int> FindMultisamplePartner(const DataModels::SampleImage& image, int multisampleId);
    static std::optional<int> FindSamplePartner(const DataModels::SampleImage& image, int sampleId);
};

} // namespace Velmora::Core::Tools
