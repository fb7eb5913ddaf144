#pragma once

#include <functional>
#include <type_traits>

#include "Tarvenel/ComponentModel/EventSource.h"
#include "Tarvenel/Windows/Interactivity/IInteractionRequest.h"
#include "Tarvenel/Windows/Interactivity/Notification.h"

namespace Tarvenel::Windows::Interactivity
{

// The view model's side of a request for a dialog. Raise hands the caller's context to every Raised handler
// in turn and, once they have all returned, to the callback; so when Raise returns the context holds the
// view's answers. With no view subscribed the context comes back as it went in (not confirmed). An error
// thrown by a handler leaves Raise and the callback does not run.
//
// Thread: the user-interface thread only. Lifecycle: owned by its view model; views unsubscribe from Raised
// before the view model goes.
template <class TContext> class InteractionRequest : public IInteractionRequest<TContext>
{
    static_assert(std::is_base_of_v<Notification, TContext>, "a context is a Notification");

public:
    using Callback = std::function<void(TContext&)>;

    InteractionRequest() = default;

    typename IInteractionRequest<TContext>::RaisedEvent& Raised() override { return raised; }

    void Raise(TContext& context) { raised.Raise(context); }

    // Whether a view listens, for a request whose context is costly to make.
    bool IsListened() const { return raised.GetHandlerCount() > 0; }

    void Raise(TContext& context, const Callback& callback)
    {
        Raise(context);
        if (callback)
        {
            callback(context);
        }
    }

private:
    ComponentModel::EventSource<TContext&> raised;
};

} // namespace Tarvenel::Windows::Interactivity
