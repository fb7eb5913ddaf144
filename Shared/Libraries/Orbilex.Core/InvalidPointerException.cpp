/*
 * Fixes the code of a ComException to E_POINTER, with the position given as a SourceLocation or as
 * file and line.
 */
#include "Orbilex/Core/InvalidPointerException.h"

namespace Orbilex::Core
{

InvalidPointerException::InvalidPointerException(SourceLocation location) : ComException(E_POINTER, location)
{
}

InvalidPointerException::InvalidPointerException(const tstring& fileName, std::int32_t lineNumber)
    : ComException(E_POINTER, fileName, lineNumber)
{
}

} // namespace Orbilex::Core
