/*
 * Wraps a mutex in Lock and Unlock, with AutoLock holding it from its construction to the end of
 * its scope.
 */
#include "Orbilex/Core/CriticalSection.h"

namespace Orbilex::Core
{

CriticalSection::AutoLock::AutoLock(CriticalSection& criticalSection) : criticalSection(criticalSection)
{
    criticalSection.Lock();
}

CriticalSection::AutoLock::~AutoLock()
{
    criticalSection.Unlock();
}

void CriticalSection::Lock()
{
    mutex.lock();
}

void CriticalSection::Unlock()
{
    mutex.unlock();
}

} // namespace Orbilex::Core
