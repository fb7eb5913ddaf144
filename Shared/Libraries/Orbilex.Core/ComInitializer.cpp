#include "Orbilex/Core/ComInitializer.h"

#include <cstdint>
#include <string_view>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Orbilex::Core
{

namespace
{

enum class Apartment
{
    None,
    SingleThreaded,
    Multithreaded,
};

struct ApartmentRecord
{
    Apartment apartment = Apartment::None;
    std::uint32_t count = 0;
};

thread_local ApartmentRecord record;

// S_OK for the thread's first initialisation, S_FALSE for the same kind again, and
// RPC_E_CHANGED_MODE (counting nothing) for the other kind.
HRESULT InitializeApartment(Apartment requested)
{
    if (record.count == 0)
    {
        record = {requested, 1};
        return S_OK;
    }
    if (record.apartment != requested)
    {
        return RPC_E_CHANGED_MODE;
    }
    ++record.count;
    return S_FALSE;
}

void UninitializeApartment()
{
    if (record.count > 0 && --record.count == 0)
    {
        record.apartment = Apartment::None;
    }
}

} // namespace

ComInitializer::ComInitializer(bool multithreaded)
{
    _ThrowIfFailed(InitializeApartment(multithreaded ? Apartment::Multithreaded : Apartment::SingleThreaded));
}

ComInitializer::~ComInitializer()
{
    UninitializeApartment();
}

} // namespace Orbilex::Core
