/*
 * Selects the virtual audio endpoints through an environment variable, replacing any earlier
 * value.
 */
#include "VirtualAudio.h"

#include <stdlib.h>

namespace Velmora::Fuzz
{

bool UseVirtualAudio()
{
    return ::setenv("VELMORA_AUDIO", "virtual", 1) == 0;
}

} // namespace Velmora::Fuzz
