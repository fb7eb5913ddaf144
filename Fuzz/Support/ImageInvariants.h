#pragma once

#include "DataModels/SampleImage.h"

namespace Velmora::Fuzz
{

// Checks what the editing operations keep in an image that was sound before them: the consistency
// query finds nothing, every loop and offset lies between its sample's start and end, and the actual
// data size stays inside the data area. (An end address set by hand may pass the actual data size.)
void RequireImageInvariants(const Core::DataModels::SampleImage& image);

} // namespace Velmora::Fuzz
