#pragma once

namespace Velmora::Fuzz
{

// Selects the virtual audio endpoints for every data model made from now on, so that the fuzz targets
// neither need nor touch a sound card. Returns true, so that a fixture can call it as the initialiser of
// its first member, before any member makes a data model.
bool UseVirtualAudio();

} // namespace Velmora::Fuzz
