/*
 * Describes a value outside its range as a ComException with the code E_INVALIDARG. GetReport adds
 * the value and limits, kept as text, to the base report, for example "Value: 12" and "Range:
 * (0,10)".
 */
#include "Orbilex/Core/OutOfRangeException.h"

namespace Orbilex::Core
{

OutOfRangeException::OutOfRangeException(const tstring& value, const tstring& rangeMinimum,
                                         const tstring& rangeMaximum, const tstring& fileName,
                                         std::int32_t lineNumber)
    : ComException(E_INVALIDARG, fileName, lineNumber), value(value), rangeMinimum(rangeMinimum),
      rangeMaximum(rangeMaximum)
{
}

tstring OutOfRangeException::GetReport() const
{
    return ComException::GetReport() + L"Value: " + value + L"\nRange: (" + rangeMinimum + L"," + rangeMaximum +
           L")\n";
}

} // namespace Orbilex::Core
