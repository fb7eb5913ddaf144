#pragma once

#include "Orbilex/Core/Exception.h"
#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/SourceLocation.h"

namespace Orbilex::Core
{

// An error with a result code; its description is the system text of that code.
class ComException : public Exception
{
public:
    explicit ComException(HRESULT resultCode, SourceLocation location = {});
    ComException(HRESULT resultCode, const tstring& fileName, std::int32_t lineNumber);

    HRESULT GetResultCode() const { return resultCode; }

private:
    HRESULT resultCode;
};

} // namespace Orbilex::Core
