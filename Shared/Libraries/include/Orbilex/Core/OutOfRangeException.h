/*
 * Carries a refused value and its range limits as text from the raising code to the handler.
 */
#pragma once

#include "Orbilex/Core/ComException.h"

namespace Orbilex::Core
{

// A value outside its accepted range (E_INVALIDARG); the texts are decimal.
class OutOfRangeException : public ComException
{
public:
    // Four parameters share the type tstring, so swapped arguments still compile.
    OutOfRangeException(const tstring& value, const tstring& rangeMinimum, const tstring& rangeMaximum,
                        const tstring& fileName, std::int32_t lineNumber);

    // Virtual, so a handler catching Exception by reference also gets this report.
    tstring GetReport() const override;

    const tstring& GetValue() const { return value; }
    const tstring& GetRangeMinimum() const { return rangeMinimum; }
    const tstring& GetRangeMaximum() const { return rangeMaximum; }

private:
    tstring value;
    tstring rangeMinimum;
    tstring rangeMaximum;
};

} // namespace Orbilex::Core
