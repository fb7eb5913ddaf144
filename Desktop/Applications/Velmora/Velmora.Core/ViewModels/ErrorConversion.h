#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Orbilex/Core/ComException.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tarvenel/ComponentModel/PresentationException.h"

namespace Velmora::Core::ViewModels
{

inline constexpr std::wstring_view UnknownErrorMessage = L"An unknown error has occurred.";

namespace Detail
{
template <class Work> decltype(auto) RunConverted(std::optional<std::wstring_view> message, Work&& work)
{
    try
    {
        return std::forward<Work>(work)();
    }
    catch (const Tarvenel::ComponentModel::PresentationException&)
    {
        throw;
    }
    catch (const Orbilex::Core::ComException& e)
    {
        throw Tarvenel::ComponentModel::PresentationComException(
            message ? std::wstring(*message) : e.GetDescription(), e.GetResultCode());
    }
    catch (...)
    {
        throw Tarvenel::ComponentModel::PresentationException(std::wstring(UnknownErrorMessage));
    }
}
} // namespace Detail

// Runs the work of a command handler or record setter and turns what the lower layers throw into the
// errors the shell shows: a ComException (or a class derived from it) keeps its description and result
// code, an error already in the shell's form passes unchanged, anything else becomes the generic message.
// Work done before the failure stays done.
template <class Work> decltype(auto) ConvertErrors(Work&& work)
{
    return Detail::RunConverted(std::nullopt, std::forward<Work>(work));
}

// As ConvertErrors, for an operation that words its own failure: a ComException carries the given message
// in place of its description, together with its result code.
template <class Work> decltype(auto) ConvertErrors(std::wstring_view message, Work&& work)
{
    return Detail::RunConverted(message, std::forward<Work>(work));
}

} // namespace Velmora::Core::ViewModels
