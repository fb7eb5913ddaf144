#pragma once

#include <any>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tarvenel/ComponentModel/EventSource.h"
#include "Tarvenel/Windows/Input/ICommand.h"

namespace Tarvenel::Windows::Input
{

namespace Detail
{
// The function type of a relay command's action or predicate: without a parameter for RelayCommand<>.
template <class R, class T> struct RelayFunction
{
    using Type = std::function<R(T)>;
};

template <class R> struct RelayFunction<R, void>
{
    using Type = std::function<R()>;
};
} // namespace Detail

// A command that relays to the functions its owner gives it. RelayCommand<> takes no parameter (one that the
// view passes is ignored); RelayCommand<T> hands the parameter, held in the std::any as exactly T without
// const or reference, to its functions. An empty parameter becomes a value-initialised T (nullptr for a
// pointer); a parameter of another type is refused with E_INVALIDARG. Without a can-execute predicate the
// command is always executable. A view model that needs a mutable argument, such as the arguments of a
// closing window, takes a pointer to it.
//
// Thread: the user-interface thread only. Lifecycle: owned by its view model; views unsubscribe from
// CanExecuteChanged before the view model goes.
template <class T = void> class RelayCommand final : public ICommand
{
    static_assert(std::is_void_v<T> || !std::is_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>,
                  "a mutable argument is passed as a pointer");

public:
    using ExecuteAction = typename Detail::RelayFunction<void, T>::Type;
    using CanExecutePredicate = typename Detail::RelayFunction<bool, T>::Type;

    explicit RelayCommand(ExecuteAction execute, CanExecutePredicate canExecute = {})
        : execute(std::move(execute)), canExecute(std::move(canExecute))
    {
        _ThrowIfFailed(this->execute ? Orbilex::Core::S_OK : Orbilex::Core::E_POINTER);
    }

    void Execute(const std::any& parameter) override { Invoke(execute, parameter); }

    bool CanExecute(const std::any& parameter) const override
    {
        return !canExecute || Invoke(canExecute, parameter);
    }

    CanExecuteChangedEvent& CanExecuteChanged() override { return canExecuteChanged; }

    // Tells the view to ask CanExecute again.
    void RaiseCanExecuteChanged() { canExecuteChanged.Raise(*this); }

private:
    template <class Function> static auto Invoke(const Function& function, const std::any& parameter)
    {
        if constexpr (std::is_void_v<T>)
        {
            return function();
        }
        else
        {
            return function(ToArgument(parameter));
        }
    }

    static auto ToArgument(const std::any& parameter)
    {
        using Value = std::remove_cvref_t<T>;
        static_assert(std::is_default_constructible_v<Value>, "an empty parameter needs a default value");
        if (!parameter.has_value())
        {
            return Value{};
        }
        const Value* value = std::any_cast<Value>(&parameter);
        _ThrowIfFailed(value ? Orbilex::Core::S_OK : Orbilex::Core::E_INVALIDARG);
        return *value;
    }

    ExecuteAction execute;
    CanExecutePredicate canExecute;
    ComponentModel::EventSource<ICommand&> canExecuteChanged;
};

} // namespace Tarvenel::Windows::Input
