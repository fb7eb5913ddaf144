#pragma once

#include "DataModels/SampleImage.h"

namespace Velmora::Fuzz
{

// Fills an empty image with a few samples of short patterned data and a few multisamples whose zones play
// them, built through the editing operations; the variant changes the lengths, names and zones.
void BuildSmallImage(Core::DataModels::SampleImage& image, int variant);

} // namespace Velmora::Fuzz
