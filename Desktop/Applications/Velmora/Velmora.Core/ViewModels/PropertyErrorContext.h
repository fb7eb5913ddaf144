#pragma once

#include <string_view>

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tarvenel/ComponentModel/PresentationException.h"

namespace Velmora::Core::ViewModels
{

// Puts the row, the property and the value refused before a setter's error, which names none of them:
// "multisample 0: zone 1 TopKey: 128: The parameter is incorrect.". Both shells name rows this way.
class PropertyErrorContext
{
public:
    using PresentationComException = Tarvenel::ComponentModel::PresentationComException;
    using PresentationException = Tarvenel::ComponentModel::PresentationException;

    PropertyErrorContext() = delete;

    static stdext::tstring NameMultisample(int number);
    static stdext::tstring NameZone(int multisampleNumber, int zoneNumber);
    static stdext::tstring NameSample(int number);
    static stdext::tstring NameHeader();

    // "row property: value: ".
    static stdext::tstring Subject(const stdext::tstring& row, std::wstring_view property,
                                   const stdext::tstring& value);
    static PresentationComException For(const stdext::tstring& subject, const PresentationComException& error);
    static PresentationException For(const stdext::tstring& subject, const PresentationException& error);
};

} // namespace Velmora::Core::ViewModels
