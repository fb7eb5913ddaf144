#pragma once

#include "Orbilex/Core/ComException.h"

namespace Orbilex::Core
{

// An object that an operation needs is missing or misused (E_POINTER).
class InvalidPointerException : public ComException
{
public:
    InvalidPointerException(const tstring& fileName, std::int32_t lineNumber);
};

} // namespace Orbilex::Core
