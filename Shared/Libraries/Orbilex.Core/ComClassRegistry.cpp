/*
 * Keeps a process-wide table that maps class identifiers to factory functions, and creates objects
 * through it. Register and CreateInstance search the same table under its lock, but the factory
 * itself runs on a copy after the lock is released. A class has at most one entry, and no entry
 * keeps an empty factory once the lock is free.
 */
#include "Orbilex/Core/ComClassRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Orbilex/Core/CriticalSection.h"

namespace Orbilex::Core
{

namespace
{

struct Registration
{
    CLSID classId;
    ComClassRegistry::Factory factory;
};

// Built on first use, so that registrations made while the program starts find it ready.
struct Classes
{
    CriticalSection lock;
    std::vector<Registration> registrations;

    std::vector<Registration>::iterator Find(const CLSID& classId)
    {
        return std::find_if(registrations.begin(), registrations.end(),
                            [&](const Registration& registration)
                            { return registration.classId == classId; });
    }
};

Classes& GetClasses()
{
    static Classes classes;
    return classes;
}

} // namespace

ComClassRegistry::Factory ComClassRegistry::Register(const CLSID& classId, Factory factory)
{
    Classes& classes = GetClasses();
    const CriticalSection::AutoLock lock(classes.lock);
    const auto found = classes.Find(classId);
    if (found == classes.registrations.end())
    {
        // An empty factory means removal, so for a class without an entry there is nothing to do.
        if (factory)
        {
            classes.registrations.push_back({classId, std::move(factory)});
        }
        return {};
    }
    // The swap may leave an empty factory in the entry for a moment; it is erased below under the
    // same lock, so CreateInstance never copies one.
    Factory previous = std::exchange(found->factory, std::move(factory));
    if (!found->factory)
    {
        classes.registrations.erase(found);
    }
    return previous;
}

HRESULT ComClassRegistry::CreateInstance(const CLSID& classId, const IID& interfaceId, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    Factory factory;
    {
        Classes& classes = GetClasses();
        const CriticalSection::AutoLock lock(classes.lock);
        const auto found = classes.Find(classId);
        if (found == classes.registrations.end())
        {
            return REGDB_E_CLASSNOTREG;
        }
        // The copy stays callable even if another thread replaces or erases the entry once the
        // lock is gone.
        factory = found->factory;
    }
    // Outside the lock: a factory may take long (an endpoint enumeration) or create other classes.
    return factory(interfaceId, object);
}

} // namespace Orbilex::Core
