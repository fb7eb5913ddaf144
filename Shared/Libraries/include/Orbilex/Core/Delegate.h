#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Core/InvalidPointerException.h"

namespace Orbilex::Core
{

template <class... Args> class DelegateEvent;

// A thread-safe, copyable reference to one callable target. Copies share the target object, which
// lives as long as the last delegate that refers to it; its address identifies the delegate and its
// copies (the registration token of DelegateEvent).
template <class R, class... Args> class Delegate
{
public:
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual R operator()(Args... args) = 0;
    };

    // Calls a member function on an instance that it does not own.
    template <class T> class InstanceMethodTarget : public Target
    {
    public:
        using Method = R (T::*)(Args...);

        InstanceMethodTarget(T* instance, Method method) : instance(instance), method(method) {}

        R operator()(Args... args) override { return (instance->*method)(std::forward<Args>(args)...); }

    private:
        T* instance;
        Method method;
    };

    Delegate() = default;

    // Empty when the instance or the method is null.
    template <class T> Delegate(T* instance, typename InstanceMethodTarget<T>::Method method)
    {
        const CriticalSection::AutoLock lock(criticalSection);
        if (instance != nullptr && method != nullptr)
        {
            target = std::make_shared<InstanceMethodTarget<T>>(instance, method);
        }
    }

    Delegate(const Delegate& source) : target(source.GetTarget()) {}

    // The source's target is read under the source's lock and stored under this one's; the two
    // locks are never held together, so that crossing assignments on two threads cannot deadlock.
    Delegate& operator=(const Delegate& source)
    {
        std::shared_ptr<Target> shared = source.GetTarget();
        const CriticalSection::AutoLock lock(criticalSection);
        target.swap(shared);
        return *this;
    }

    ~Delegate()
    {
        const CriticalSection::AutoLock lock(criticalSection);
        target.reset();
    }

    explicit operator bool() const
    {
        const CriticalSection::AutoLock lock(criticalSection);
        return target != nullptr;
    }

    // Holds this delegate's lock for the whole call; an empty delegate raises InvalidPointerException.
    R operator()(Args... args) const
    {
        const CriticalSection::AutoLock lock(criticalSection);
        if (target == nullptr)
        {
            throw InvalidPointerException();
        }
        return (*target)(std::forward<Args>(args)...);
    }

private:
    friend class DelegateEvent<Args...>;

    std::shared_ptr<Target> GetTarget() const
    {
        const CriticalSection::AutoLock lock(criticalSection);
        return target;
    }

    void* GetTargetAddress() const
    {
        const CriticalSection::AutoLock lock(criticalSection);
        return target.get();
    }

    mutable CriticalSection criticalSection;
    std::shared_ptr<Target> target;
};

} // namespace Orbilex::Core
