#pragma once

#include "Orbilex/Core/ComException.h"

namespace Orbilex::Multimedia::Testing
{

// The result code of the ComException that the action raises, or S_OK when it raises none.
template <class Action> Core::HRESULT ResultOf(Action action)
{
    try
    {
        action();
    }
    catch (const Core::ComException& exception)
    {
        return exception.GetResultCode();
    }
    return Core::S_OK;
}

} // namespace Orbilex::Multimedia::Testing
