/*
 * Builds the row names and prefixes used in error messages. A caller names the row, passes it
 * through Subject with the property and value, and gives the result to For together with the
 * error.
 */
#include "ViewModels/PropertyErrorContext.h"

#include <string>

namespace Velmora::Core::ViewModels
{

stdext::tstring PropertyErrorContext::NameMultisample(int number)
{
    return L"multisample " + std::to_wstring(number);
}

stdext::tstring PropertyErrorContext::NameZone(int multisampleNumber, int zoneNumber)
{
    return NameMultisample(multisampleNumber) + L": zone " + std::to_wstring(zoneNumber);
}

stdext::tstring PropertyErrorContext::NameSample(int number)
{
    return L"sample " + std::to_wstring(number);
}

stdext::tstring PropertyErrorContext::NameHeader()
{
    return L"the header";
}

// Ends with a colon and a space, which For relies on, as it joins subject and message without a
// separator.
stdext::tstring PropertyErrorContext::Subject(const stdext::tstring& row, std::wstring_view property,
                                              const stdext::tstring& value)
{
    return row + L" " + stdext::tstring(property) + L": " + value + L": ";
}

// Carries the result code over to the new error; the overload below takes an error type built from
// its message alone.
PropertyErrorContext::PresentationComException PropertyErrorContext::For(const stdext::tstring& subject,
                                                                         const PresentationComException& error)
{
    return {subject + error.GetMessage(), error.GetResultCode()};
}

PropertyErrorContext::PresentationException PropertyErrorContext::For(const stdext::tstring& subject,
                                                                      const PresentationException& error)
{
    return PresentationException(subject + error.GetMessage());
}

} // namespace Velmora::Core::ViewModels
