#pragma once

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::TestSupport
{

// What the ComException that an action raised said; an action that raised none has S_OK and no texts.
struct ComFailure
{
    bool isRaised = false;
    Orbilex::Core::HRESULT resultCode = Orbilex::Core::S_OK;
    stdext::tstring fileName;
    stdext::tstring description;
};

template <class Action> ComFailure ComFailureOf(Action&& action)
{
    try
    {
        action();
    }
    catch (const Orbilex::Core::ComException& exception)
    {
        return {true, exception.GetResultCode(), exception.GetFileName(), exception.GetDescription()};
    }
    return {};
}

template <class Action> Orbilex::Core::HRESULT ResultCodeOf(Action&& action)
{
    return ComFailureOf(action).resultCode;
}

} // namespace Velmora::TestSupport
