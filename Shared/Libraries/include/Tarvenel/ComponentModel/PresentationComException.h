#pragma once

#include <string>

#include "Orbilex/Core/ResultCodes.h"
#include "Tarvenel/ComponentModel/PresentationException.h"

namespace Tarvenel::ComponentModel
{

// A PresentationException that also carries the result code of the failure behind it.
class PresentationComException : public PresentationException
{
public:
    PresentationComException(std::wstring message, Orbilex::Core::HRESULT resultCode);

    Orbilex::Core::HRESULT GetResultCode() const { return resultCode; }

private:
    Orbilex::Core::HRESULT resultCode;
};

} // namespace Tarvenel::ComponentModel
