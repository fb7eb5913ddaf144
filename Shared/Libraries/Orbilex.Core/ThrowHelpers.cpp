/*
 * Turns failures into exceptions that carry the source location handed in. A failed HRESULT keeps
 * its own code, a broken condition becomes E_FAIL and _ThrowException reports E_UNEXPECTED.
 */
#include "Orbilex/Core/ThrowHelpers.h"

using Orbilex::Core::ComException;
using Orbilex::Core::HRESULT;
using Orbilex::Core::SourceLocation;

void _ThrowException(SourceLocation location)
{
    throw ComException(Orbilex::Core::E_UNEXPECTED, location);
}

void _ThrowIfFailed(HRESULT result, SourceLocation location)
{
    if (Orbilex::Core::FAILED(result))
    {
        throw ComException(result, location);
    }
}

void _ThrowIfFalse(bool condition, SourceLocation location)
{
    if (!condition)
    {
        throw ComException(Orbilex::Core::E_FAIL, location);
    }
}

// Passes its own location argument on, so the exception names the place given here and not this
// call.
void _ThrowIfTrue(bool condition, SourceLocation location)
{
    _ThrowIfFalse(!condition, location);
}

void _ThrowOutOfRange(const stdext::tstring& value, const stdext::tstring& rangeMinimum,
                      const stdext::tstring& rangeMaximum, SourceLocation location)
{
    throw Orbilex::Core::OutOfRangeException(value, rangeMinimum, rangeMaximum, location.GetFileNameText(),
                                             location.GetLineNumber());
}
