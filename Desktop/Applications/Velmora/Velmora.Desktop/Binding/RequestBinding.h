#pragma once

#include <functional>
#include <utility>

#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/Windows/Interactivity/IInteractionRequest.h"

namespace Velmora::Desktop
{

// Answers an interaction request of a view model: each raise runs the answer, which shows the dialog
// modally and fills the context in before it returns.
//
// Thread: the user-interface thread only. Lifecycle: the request outlives the binding.
template <class TContext> class RequestBinding
{
public:
    using Request = Tarvenel::Windows::Interactivity::IInteractionRequest<TContext>;

    RequestBinding(Request& request, std::function<void(TContext&)> answer)
        : request(request), token(request.Raised().Subscribe(std::move(answer)))
    {
    }
    RequestBinding(const RequestBinding&) = delete;
    RequestBinding& operator=(const RequestBinding&) = delete;
    ~RequestBinding() { request.Raised().Unsubscribe(token); }

private:
    Request& request;
    Tarvenel::ComponentModel::EventToken token;
};

} // namespace Velmora::Desktop
