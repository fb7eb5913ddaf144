#pragma once

#include "Tarvenel/ComponentModel/Event.h"

namespace Tarvenel::Windows::Interactivity
{

// What the view sees of an interaction request: it subscribes to Raised, shows the matching dialog modally
// with the context it receives, and fills the context in before its handler returns.
//
// Thread: the user-interface thread only.
template <class TContext> class IInteractionRequest
{
public:
    using RaisedEvent = ComponentModel::Event<TContext&>;

    IInteractionRequest(const IInteractionRequest&) = delete;
    IInteractionRequest& operator=(const IInteractionRequest&) = delete;
    virtual ~IInteractionRequest() = default;

    virtual RaisedEvent& Raised() = 0;

protected:
    IInteractionRequest() = default;
};

} // namespace Tarvenel::Windows::Interactivity
