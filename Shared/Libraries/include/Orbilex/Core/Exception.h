#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// Root of every error the system raises: a description for the user and the raising location.
class Exception : public std::exception
{
public:
    Exception(const tstring& description, const tstring& fileName, std::int32_t lineNumber);

    // "class " and the namespace-qualified name of the most derived class.
    const char* what() const noexcept override;
    virtual tstring GetReport() const;

    const tstring& GetDescription() const { return description; }
    const tstring& GetFileName() const { return fileName; }
    std::int32_t GetLineNumber() const { return lineNumber; }

private:
    tstring description;
    tstring fileName;
    std::int32_t lineNumber;
    mutable std::string className;
};

} // namespace Orbilex::Core
