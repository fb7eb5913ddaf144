#pragma once

#include "DataModels/SampleImage.h"

namespace Velmora::Fuzz
{

// Checks what the editing operations keep in an image whose structure was sound before them: the
// structure query finds nothing (counts, runs, addresses), every loop and offset lies between its sample's
// start and end, and the actual data size stays inside the data area. Zones may play samples that are gone,
// as the index setter allows, and an end address set by hand may pass the actual data size.
void RequireImageInvariants(const Core::DataModels::SampleImage& image);

} // namespace Velmora::Fuzz
