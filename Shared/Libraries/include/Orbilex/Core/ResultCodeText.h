#pragma once

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The system's text for a result code, ending in "\r\n" as the system gives it;
// "(COM) 0x" and eight lower-case hexadecimal digits for a code without a text.
tstring FormatResultCode(HRESULT resultCode);

} // namespace Orbilex::Core
