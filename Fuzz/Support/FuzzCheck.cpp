/*
 * Prints a broken condition's message to stderr and aborts the process; a condition that holds
 * costs nothing more.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace Velmora::Fuzz
{

void FuzzCheck(bool condition, std::string_view message)
{
    if (!condition)
    {
        // The view need not end in a zero, so the precision bounds the print.
        std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(message.size()), message.data());
        std::abort();
    }
}

} // namespace Velmora::Fuzz
