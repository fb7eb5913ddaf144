#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocationCount{0};
}

// Kept apart from the tests so that no caller sees new and delete inlined together.
void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* block = std::malloc(size == 0 ? 1 : size))
    {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace Orbilex::Mathematics
{

long GetAllocationCount()
{
    return allocationCount.load();
}

} // namespace Orbilex::Mathematics
