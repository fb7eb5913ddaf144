#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <utility>

#include "Orbilex/Core/ComPointer.h"
#include "Orbilex/Core/IUnknown.h"

namespace Orbilex::Core
{

// The reference count and interface lookup that every object behind a platform interface
// shares. Interfaces... each derive from IUnknown; the object lives while references remain.
template <class... Interfaces> class ComObject : public Interfaces...
{
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const IID& interfaceId, void** object) override
    {
        if (object == nullptr)
        {
            return E_POINTER;
        }
        *object = interfaceId == IUnknown::InterfaceId ? FirstInterface() : FindInterface(interfaceId);
        if (*object == nullptr)
        {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    std::uint32_t AddRef() override { return referenceCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    std::uint32_t Release() override
    {
        const std::uint32_t before = referenceCount.fetch_sub(1, std::memory_order_acq_rel);
        assert(before > 0 && "released more references than were added");
        if (before == 1)
        {
            delete this;
        }
        return before - 1;
    }

protected:
    // The creator owns the first reference.
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    void* FirstInterface() { return FirstOf(static_cast<Interfaces*>(this)...); }

    template <class First, class... Rest> static void* FirstOf(First* first, Rest*...)
    {
        return static_cast<IUnknown*>(first);
    }

    // The first of Interfaces... with that id, or null.
    void* FindInterface(const IID& interfaceId)
    {
        void* found = nullptr;
        static_cast<void>((((found = IfNamed<Interfaces>(interfaceId)) != nullptr) || ...));
        return found;
    }

    template <class Interface> void* IfNamed(const IID& interfaceId)
    {
        return interfaceId == Interface::InterfaceId ? static_cast<Interface*>(this) : nullptr;
    }

    std::atomic<std::uint32_t> referenceCount{1};
};

// A new object of class T, with the creator's reference in the returned pointer.
template <class T, class... Arguments> ComPointer<T> MakeComObject(Arguments&&... arguments)
{
    ComPointer<T> object;
    object.Attach(new T(std::forward<Arguments>(arguments)...));
    return object;
}

} // namespace Orbilex::Core
