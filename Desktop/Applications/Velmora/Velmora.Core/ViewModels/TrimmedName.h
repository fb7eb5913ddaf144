#pragma once

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::ViewModels
{

// A record name as rows show it: the record pads names with blanks to their 24 bytes, so leading and trailing
// white space (the no-break space included) is removed, and so is the padding inside a copy's name ("Pad
// copied", stored as "Pad", 14 blanks and " copied").
stdext::tstring TrimName(const stdext::tstring& name);

} // namespace Velmora::Core::ViewModels
