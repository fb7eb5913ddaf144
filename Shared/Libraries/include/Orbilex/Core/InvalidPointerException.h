#pragma once

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/SourceLocation.h"

namespace Orbilex::Core
{

// An object that an operation needs is missing or misused (E_POINTER).
class InvalidPointerException : public ComException
{
public:
    explicit InvalidPointerException(SourceLocation location = {});
    InvalidPointerException(const tstring& fileName, std::int32_t lineNumber);
};

} // namespace Orbilex::Core
