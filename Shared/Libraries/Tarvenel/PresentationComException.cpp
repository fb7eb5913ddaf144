/*
 * Adds a COM result code to a PresentationException, whose constructor takes over the message.
 */
#include "Tarvenel/ComponentModel/PresentationComException.h"

#include <utility>

namespace Tarvenel::ComponentModel
{

PresentationComException::PresentationComException(std::wstring message, Orbilex::Core::HRESULT resultCode)
    : PresentationException(std::move(message)), resultCode(resultCode)
{
}

} // namespace Tarvenel::ComponentModel
