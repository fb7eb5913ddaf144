#pragma once

namespace Orbilex::Core
{

// Joins the constructing thread to a COM apartment for the object's lifetime; destroy it on that
// thread. Linux has no COM, so a per-thread record keeps the apartment kind and a count: the first
// initialisation of a thread succeeds, the same kind again succeeds too (and is counted), the other
// kind raises ComException with RPC_E_CHANGED_MODE (0x80010106), and each destructor takes back one.
class ComInitializer
{
public:
    explicit ComInitializer(bool multithreaded = false);
    ComInitializer(const ComInitializer&) = delete;
    ComInitializer& operator=(const ComInitializer&) = delete;
    virtual ~ComInitializer();
};

} // namespace Orbilex::Core
