#pragma once

#include <mutex>

namespace Orbilex::Core
{

// A re-entrant lock: the thread that holds it may lock it again and unlocks it as often.
class CriticalSection
{
public:
    // Holds a CriticalSection from its construction to its destruction, also when an error unwinds.
    class AutoLock
    {
    public:
        explicit AutoLock(CriticalSection& criticalSection);
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;
        virtual ~AutoLock();

    private:
        CriticalSection& criticalSection;
    };

    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    virtual ~CriticalSection() = default;

    virtual void Lock();
    virtual void Unlock();

private:
    std::recursive_mutex mutex;
};

} // namespace Orbilex::Core
