#pragma once

namespace Velmora::Core::DataModels
{

// How WAVE files are scaled as they are added. Separate scales each side of a stereo file to its own peak,
// which loses the balance between the sides; Linked scales both by one gain, so that the louder side's peak
// becomes full scale and the balance stays; Off keeps the file's levels. A mono file is scaled alike by
// Separate and Linked.
enum class NormalizationMode
{
    Off,
    Separate,
    Linked,
};

} // namespace Velmora::Core::DataModels
