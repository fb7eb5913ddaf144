#pragma once

namespace Orbilex::Mathematics
{

// The number of times the test program has called the global operator new, so a test can tell whether
// a call allocated.
long GetAllocationCount();

} // namespace Orbilex::Mathematics
