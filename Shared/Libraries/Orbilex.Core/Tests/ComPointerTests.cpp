/*
 * Exercises reference counting, interface lookup and class creation on a small two-interface
 * object. Its constructor and destructor keep a shared count of living objects, which the tests
 * read to see exactly when the last reference goes. Objects come either straight from
 * MakeComObject or through a factory registered under a class id, and both ways end in
 * QueryInterface or a ComPointer that owns one reference.
 */
#include <gtest/gtest.h>

#include "Orbilex/Core/ComClassRegistry.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/ComPointer.h"

namespace Orbilex::Core
{
namespace
{

class ICounter : public IUnknown
{
public:
    static constexpr IID InterfaceId{0x6F1A0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    virtual int Next() = 0;

protected:
    // Protected and not virtual: nobody can delete the object through an interface pointer, so its
    // life ends only through the reference count.
    ~ICounter() = default;
};

class INamed : public IUnknown
{
public:
    static constexpr IID InterfaceId{0x6F1A0002, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
    virtual const wchar_t* Name() = 0;

protected:
    ~INamed() = default;
};

constexpr CLSID CounterClassId{0x6F1A0003, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};

// Counts how many of its objects live, so that tests see the last release destroy one.
class Counter : public ComObject<ICounter, INamed>
{
public:
    Counter() { ++alive; }
    ~Counter() override { --alive; }

    int Next() override { return ++value; }
    const wchar_t* Name() override { return L"counter"; }

    // Shared by the tests that use this class, so an object leaked by one of them would upset the
    // counts expected in a later one.
    static inline int alive = 0;

private:
    int value = 0;
};

HRESULT CreateCounter(const IID& interfaceId, void** object)
{
    // QueryInterface adds a reference for the caller, and that reference keeps the object alive
    // once the temporary from MakeComObject is gone.
    return MakeComObject<Counter>()->QueryInterface(interfaceId, object);
}

TEST(ComPointer, CopiesShareTheObjectAndTheLastReleaseDestroysIt)
{
    {
        ComPointer<ICounter> first = MakeComObject<Counter>();
        ComPointer<ICounter> second = first;
        EXPECT_EQ(Counter::alive, 1);
        EXPECT_EQ(first->Next(), 1);
        EXPECT_EQ(second->Next(), 2);
        first.Reset();
        EXPECT_FALSE(first);
        EXPECT_EQ(Counter::alive, 1);
        // Moving hands over the reference, so the source becomes empty and the object lives on;
        // the next value is 3 because it is still the same counter.
        ComPointer<ICounter> moved = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(moved->Next(), 3);
    }
    EXPECT_EQ(Counter::alive, 0);
}

TEST(ComPointer, OnlyAnEmptyPointerReceivesAnInterface)
{
    ComPointer<ICounter> full = MakeComObject<Counter>();
    // Turns the outcome of an action into a code: the exception's own code, or S_OK when nothing
    // was thrown.
    const auto resultOf = [](auto action)
    {
        try
        {
            action();
        }
        catch (const InvalidPointerException& exception)
        {
            return exception.GetResultCode();
        }
        return S_OK;
    };
    // Writing a new interface over a held one would lose the reference to it, so the three ways of
    // receiving are refused while the pointer is full. The call to Next afterwards shows that the
    // held object was left alone.
    EXPECT_EQ(resultOf([&] { (void)&full; }), E_POINTER);
    EXPECT_EQ(resultOf([&] { (void)full.ReceiveUntyped(); }), E_POINTER);
    EXPECT_EQ(resultOf([&] { full.CreateInstance(CounterClassId); }), E_POINTER);
    EXPECT_EQ(full->Next(), 1);

    ComPointer<INamed> empty;
    ASSERT_EQ(full->QueryInterface(INamed::InterfaceId, empty.ReceiveUntyped()), S_OK);
    EXPECT_STREQ(empty->Name(), L"counter");
}

TEST(ComObject, InterfacesOfOneObjectShareItsIdentityAndCount)
{
    ComPointer<ICounter> counter = MakeComObject<Counter>();
    ComPointer<IUnknown> viaCounter;
    ComPointer<IUnknown> viaName;
    ComPointer<INamed> named;
    ASSERT_EQ(counter->QueryInterface(IUnknown::InterfaceId, viaCounter.ReceiveUntyped()), S_OK);
    ASSERT_EQ(counter->QueryInterface(INamed::InterfaceId, named.ReceiveUntyped()), S_OK);
    ASSERT_EQ(named->QueryInterface(IUnknown::InterfaceId, viaName.ReceiveUntyped()), S_OK);
    // COM identity: asking for IUnknown through either interface must give the same address,
    // although ICounter and INamed each bring an IUnknown base of their own.
    EXPECT_EQ(viaCounter, viaName);

    int stale = 0;
    // Starts out non-null so that the test can see a failed lookup clear the output. The class id
    // serves as an interface id that the object does not implement.
    void* nothing = &stale;
    EXPECT_EQ(counter->QueryInterface(CounterClassId, &nothing), E_NOINTERFACE);
    EXPECT_EQ(nothing, nullptr);
    counter.Reset();
    named.Reset();
    viaCounter.Reset();
    // Three of the four references are gone; the one obtained through INamed alone keeps the
    // object alive.
    EXPECT_EQ(Counter::alive, 1);
    viaName.Reset();
    EXPECT_EQ(Counter::alive, 0);
}

TEST(ComClassRegistry, CreatesRegisteredClassesAndRefusesOthers)
{
    ComPointer<ICounter> counter;
    try
    {
        counter.CreateInstance(CounterClassId);
        ADD_FAILURE() << "an unregistered class was created";
    }
    catch (const ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), REGDB_E_CLASSNOTREG);
    }

    // Register returns the factory it replaces, which is empty here because the class was unknown
    // until now.
    EXPECT_FALSE(ComClassRegistry::Register(CounterClassId, &CreateCounter));
    counter.CreateInstance(CounterClassId);
    EXPECT_EQ(counter->Next(), 1);

    ComPointer<INamed> named;
    named.CreateInstance(CounterClassId);
    EXPECT_STREQ(named->Name(), L"counter");

    // Registering an empty factory takes the class out again and hands back the earlier one, so
    // the class id is left unregistered for later tests.
    const ComClassRegistry::Factory previous = ComClassRegistry::Register(CounterClassId, {});
    EXPECT_TRUE(previous);
    int stale = 0;
    void* object = &stale;
    EXPECT_EQ(ComClassRegistry::CreateInstance(CounterClassId, ICounter::InterfaceId, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

} // namespace
} // namespace Orbilex::Core
