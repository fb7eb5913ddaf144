#pragma once

#include <cstdint>
#include <type_traits>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/OutOfRangeException.h"
#include "Orbilex/Core/SourceLocation.h"
#include "Orbilex/Core/TextHelpers.h"

// Turn a failed check into a throw in one call. The location, the caller's unless one is given,
// feeds the report only.

[[noreturn]] void _ThrowException(Orbilex::Core::SourceLocation location = {});
void _ThrowIfFailed(Orbilex::Core::HRESULT result,
                    Orbilex::Core::SourceLocation location = {});
void _ThrowIfFalse(bool condition, Orbilex::Core::SourceLocation location = {});
void _ThrowIfTrue(bool condition, Orbilex::Core::SourceLocation location = {});

[[noreturn]] void _ThrowOutOfRange(const stdext::tstring& value, const stdext::tstring& rangeMinimum,
                                   const stdext::tstring& rangeMaximum,
                                   Orbilex::Core::SourceLocation location);

// T is a 32-bit signed or unsigned integer; both ends of the range are accepted.
template <class T>
void _ThrowIfOutOfRange(const T& value, const T& rangeMinimum, const T& rangeMaximum,
                        Orbilex::Core::SourceLocation location = {})
{
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>);
    if (value < rangeMinimum || value > rangeMaximum)
    {
        _ThrowOutOfRange(stdext::to_tstring(value), stdext::to_tstring(rangeMinimum),
                         stdext::to_tstring(rangeMaximum), location);
    }
}
