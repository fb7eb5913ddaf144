/*
 * Builds an exception from an HRESULT, with the formatted text of the code as its description, and
 * keeps the code itself beside it.
 */
#include "Orbilex/Core/ComException.h"

#include "Orbilex/Core/ResultCodeText.h"

namespace Orbilex::Core
{

ComException::ComException(HRESULT resultCode, SourceLocation location)
    : ComException(resultCode, location.GetFileNameText(), location.GetLineNumber())
{
}

ComException::ComException(HRESULT resultCode, const tstring& fileName, std::int32_t lineNumber)
    : Exception(FormatResultCode(resultCode), fileName, lineNumber), resultCode(resultCode)
{
}

} // namespace Orbilex::Core
