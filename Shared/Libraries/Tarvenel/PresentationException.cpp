/*
 * Holds an error message both as wide text and as UTF-8, converted once at construction.
 */
#include "Tarvenel/ComponentModel/PresentationException.h"

#include <utility>

#include "Orbilex/Core/TextHelpers.h"

namespace Tarvenel::ComponentModel
{

// The conversion reads the member because the parameter is already moved from, so message must be
// declared before utf8Message.
PresentationException::PresentationException(std::wstring message)
    : message(std::move(message)), utf8Message(stdext::to_utf8(this->message))
{
}

} // namespace Tarvenel::ComponentModel
