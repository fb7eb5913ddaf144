/*
 * Checks commands that wrap an action and an optional predicate behind an interface passing its
 * parameter as std::any. Execute and CanExecute unpack the parameter to the command's type before
 * calling the function: an empty one becomes the default value and one of another type is refused.
 * The command does not watch its predicate, so its owner calls RaiseCanExecuteChanged to notify
 * listeners.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Tarvenel/ComponentModel/CancelEventArgs.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "TestSupport/ComFailure.h"

namespace Tarvenel::Windows::Input
{
namespace
{

using Orbilex::Core::HRESULT;
using Velmora::TestSupport::ResultCodeOf;

TEST(RelayCommand, WithoutPredicateIsAlwaysExecutable)
{
    int runs = 0;
    RelayCommand<> command([&] { ++runs; });
    EXPECT_TRUE(command.CanExecute({}));
    command.Execute({});
    // A command without a parameter type ignores what it is given, so 42 is accepted.
    command.Execute(std::any(42));
    EXPECT_EQ(runs, 2);
}

TEST(RelayCommand, PredicateIsAskedEveryTimeAndExecuteDoesNotConsultIt)
{
    bool selected = false;
    int runs = 0;
    RelayCommand<> command([&] { ++runs; }, [&] { return selected; });
    EXPECT_FALSE(command.CanExecute({}));
    selected = true;
    EXPECT_TRUE(command.CanExecute({}));

    selected = false;
    // Execute runs although the predicate would now say no, so a caller who cares must ask
    // CanExecute first.
    command.Execute({});
    EXPECT_EQ(runs, 1);
}

TEST(RelayCommand, RaiseCanExecuteChangedNamesTheCommandToEveryListener)
{
    RelayCommand<> command([] {});
    ICommand& face = command;
    std::vector<const ICommand*> senders;
    face.CanExecuteChanged().Subscribe([&](ICommand& sender) { senders.push_back(&sender); });
    const auto second =
        face.CanExecuteChanged().Subscribe([&](ICommand& sender) { senders.push_back(&sender); });

    command.RaiseCanExecuteChanged();
    face.CanExecuteChanged().Unsubscribe(second);
    command.RaiseCanExecuteChanged();

    // Two listeners hear the first raise and one hears the second, which makes three entries, all
    // naming this command.
    EXPECT_EQ(senders, (std::vector<const ICommand*>{&command, &command, &command}));
}

TEST(RelayCommand, ParameterReachesBothFunctionsAsItsType)
{
    std::vector<int> executed;
    RelayCommand<int> command([&](int value) { executed.push_back(value); },
                              [](int value) { return value > 0; });
    EXPECT_TRUE(command.CanExecute(std::any(3)));
    EXPECT_FALSE(command.CanExecute(std::any(-3)));
    command.Execute(std::any(7));
    EXPECT_EQ(executed, std::vector<int>{7});
}

TEST(RelayCommand, ConstReferenceParameterBindsToTheHeldValue)
{
    std::wstring received;
    RelayCommand<const std::wstring&> command([&](const std::wstring& text) { received = text; });
    // The std::any holds a plain std::wstring; the reference and const of the parameter type play
    // no part in the match.
    command.Execute(std::any(std::wstring(L"wav")));
    EXPECT_EQ(received, L"wav");
}

TEST(RelayCommand, PointerParameterLetsTheHandlerAnswer)
{
    RelayCommand<ComponentModel::CancelEventArgs*> command([](ComponentModel::CancelEventArgs* e)
                                                           { e->SetCancel(true); });
    ComponentModel::CancelEventArgs closing;
    // The pointer is what gets copied into the std::any, so the handler's answer lands in the
    // caller's object.
    command.Execute(std::any(&closing));
    EXPECT_TRUE(closing.GetCancel());
}

TEST(RelayCommand, EmptyParameterBecomesTheDefaultValue)
{
    std::vector<int> executed;
    RelayCommand<int> numbers([&](int value) { executed.push_back(value); });
    // An empty parameter reaches the action as int's default value, 0, so the action cannot tell
    // it from a real 0.
    numbers.Execute({});
    EXPECT_EQ(executed, std::vector<int>{0});

    bool sawNull = false;
    RelayCommand<ComponentModel::CancelEventArgs*> pointers([&](ComponentModel::CancelEventArgs* e)
                                                            { sawNull = e == nullptr; });
    pointers.Execute({});
    EXPECT_TRUE(sawNull);
}

TEST(RelayCommand, ParameterOfAnotherTypeIsRefused)
{
    int runs = 0;
    RelayCommand<int> command([&](int) { ++runs; }, [](int) { return true; });
    // The held type must match exactly: 7L is a long and is not converted to int, even where both
    // have the same size.
    EXPECT_EQ(ResultCodeOf([&] { command.Execute(std::any(7L)); }), Orbilex::Core::E_INVALIDARG);
    EXPECT_EQ(ResultCodeOf([&] { command.CanExecute(std::any(std::wstring(L"7"))); }),
              Orbilex::Core::E_INVALIDARG);
    // The mismatch is found before the action is called.
    EXPECT_EQ(runs, 0);
}

TEST(RelayCommand, MissingExecuteActionIsRefused)
{
    // The missing action is refused on construction, not at the first Execute, and a valid
    // predicate does not make up for it.
    EXPECT_EQ(ResultCodeOf([] { RelayCommand<> command(nullptr); }), Orbilex::Core::E_POINTER);
    EXPECT_EQ(ResultCodeOf([] { RelayCommand<int> command(nullptr, [](int) { return true; }); }),
              Orbilex::Core::E_POINTER);
}

} // namespace
} // namespace Tarvenel::Windows::Input
