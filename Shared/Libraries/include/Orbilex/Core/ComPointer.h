#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Orbilex/Core/ComClassRegistry.h"
#include "Orbilex/Core/IUnknown.h"
#include "Orbilex/Core/InvalidPointerException.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

// Owns one reference to an interface I: copies add a reference, resetting and destruction
// release it.
template <class I> class ComPointer
{
public:
    ComPointer() noexcept = default;
    ComPointer(std::nullptr_t) noexcept {}

    // Adds a reference of its own to the object.
    explicit ComPointer(I* object) noexcept : pointer(object) { AddReference(); }

    ComPointer(const ComPointer& other) noexcept : pointer(other.pointer) { AddReference(); }
    ComPointer(ComPointer&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

    // From a pointer to an interface or class that converts to I.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*> && !std::is_same_v<U, I>>>
    ComPointer(const ComPointer<U>& other) noexcept : pointer(other.Get())
    {
        AddReference();
    }

    ~ComPointer() { Reset(); }

    ComPointer& operator=(ComPointer other) noexcept
    {
        std::swap(pointer, other.pointer);
        return *this;
    }

    // Takes over a reference that the caller owns, releasing the one held before.
    void Attach(I* object) noexcept
    {
        Reset();
        pointer = object;
    }

    // Hands the reference over to the caller and leaves the pointer empty.
    I* Detach() noexcept { return std::exchange(pointer, nullptr); }

    // Gives an out-parameter its own reference (null when empty).
    void CopyTo(I** target) const noexcept
    {
        AddReference();
        *target = pointer;
    }

    void Reset() noexcept
    {
        if (I* released = std::exchange(pointer, nullptr))
        {
            released->Release();
        }
    }

    I* Get() const noexcept { return pointer; }
    I* operator->() const noexcept { return pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    // Where a call stores the interface it hands out; only an empty pointer may receive one,
    // so that no reference is overwritten and lost.
    I** operator&()
    {
        ThrowIfNotEmpty();
        return &pointer;
    }

    // The same for calls that return an interface chosen by an interface id.
    void** ReceiveUntyped()
    {
        ThrowIfNotEmpty();
        return reinterpret_cast<void**>(&pointer);
    }

    // Creates an object of a registered class and keeps its I interface.
    void CreateInstance(const CLSID& classId)
    {
        ThrowIfNotEmpty();
        _ThrowIfFailed(ComClassRegistry::CreateInstance(classId, I::InterfaceId, ReceiveUntyped()));
    }

    friend bool operator==(const ComPointer& left, const ComPointer& right) noexcept
    {
        return left.pointer == right.pointer;
    }

private:
    void AddReference() const noexcept
    {
        if (pointer != nullptr)
        {
            pointer->AddRef();
        }
    }

    void ThrowIfNotEmpty(SourceLocation location = {}) const
    {
        if (pointer != nullptr)
        {
            throw InvalidPointerException(location);
        }
    }

    I* pointer = nullptr;
};

} // namespace Orbilex::Core
