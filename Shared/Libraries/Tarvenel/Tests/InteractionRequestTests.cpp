/*
 * Exercises requests that hand a context to a subscribed view and give the caller back the view's
 * answer. A test fills a context, calls Raise, and reads the outcome from its own variable,
 * because the handlers receive that object by reference and write into it. The view therefore has
 * to be subscribed before Raise is called. When Raise is given a callback, it runs after the view,
 * or alone if no view is subscribed, and is skipped if the view throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Tarvenel/Windows/Interactivity/ShowMessageBoxRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowOpenFileDialogRequest.h"
#include "Tarvenel/Windows/Interactivity/ShowSaveFileDialogRequest.h"

namespace Tarvenel::Windows::Interactivity
{
namespace
{

// A view that answers every message box with a scripted button and records what it was asked.
class ScriptedMessageBoxView
{
public:
    ScriptedMessageBoxView(IInteractionRequest<ShowMessageBoxRequestConfirmation>& request,
                           MessageBoxResult answer)
        : request(request)
    {
        // The handler captures this, so it writes into the view at its present address for as long
        // as the subscription lasts.
        token = request.Raised().Subscribe(
            [this, answer](ShowMessageBoxRequestConfirmation& context)
            {
                // Title and message are joined with a bar so that one string checks both, as in
                // "Save changes?|The data has been modified."
                asked.push_back(context.GetTitle() + L"|" + context.GetMessage());
                buttons.push_back(context.GetButton());
                context.SetResult(answer);
                // Yes and OK count as confirmation; Cancel, No and None leave the flag false.
                context.SetConfirmed(answer == MessageBoxResult::Yes || answer == MessageBoxResult::OK);
            });
    }
    // A copy would leave the handler writing into the original view, and both destructors would
    // unsubscribe the same token.
    ScriptedMessageBoxView(const ScriptedMessageBoxView&) = delete;
    ScriptedMessageBoxView& operator=(const ScriptedMessageBoxView&) = delete;
    // Runs while the request still exists, since the tests declare the request before the view and
    // locals are destroyed in reverse order.
    ~ScriptedMessageBoxView() { request.Raised().Unsubscribe(token); }

    std::vector<std::wstring> asked;
    std::vector<MessageBoxButton> buttons;

private:
    IInteractionRequest<ShowMessageBoxRequestConfirmation>& request;
    ComponentModel::EventToken token;
};

ShowMessageBoxRequestConfirmation Question()
{
    ShowMessageBoxRequestConfirmation context;
    context.SetTitle(L"Save changes?");
    context.SetMessage(L"The data has been modified.");
    context.SetButton(MessageBoxButton::YesNoCancel);
    return context;
}

TEST(InteractionRequest, ViewAnswersBeforeRaiseReturns)
{
    ShowMessageBoxRequest request;
    ScriptedMessageBoxView view(request, MessageBoxResult::Cancel);
    auto context = Question();
    request.Raise(context);

    EXPECT_EQ(context.GetResult(), MessageBoxResult::Cancel);
    EXPECT_FALSE(context.GetConfirmed());
    EXPECT_EQ(view.asked, std::vector<std::wstring>{L"Save changes?|The data has been modified."});
    EXPECT_EQ(view.buttons, std::vector<MessageBoxButton>{MessageBoxButton::YesNoCancel});
}

TEST(InteractionRequest, CallbackRunsOnceAfterTheViewWithTheAnsweredContext)
{
    ShowMessageBoxRequest request;
    ScriptedMessageBoxView view(request, MessageBoxResult::Yes);
    auto context = Question();
    std::vector<ShowMessageBoxRequestConfirmation*> calledWith;
    // Holds how many questions the view had recorded when the callback ran: 1 shows the view went
    // first, 0 would mean the callback did.
    std::vector<std::size_t> questionsAskedByThen;
    request.Raise(context,
                  [&](ShowMessageBoxRequestConfirmation& answered)
                  {
                      calledWith.push_back(&answered);
                      questionsAskedByThen.push_back(view.asked.size());
                      EXPECT_EQ(answered.GetResult(), MessageBoxResult::Yes);
                      EXPECT_TRUE(answered.GetConfirmed());
                  });
    // Comparing addresses proves that the callback gets the caller's own context and not a copy;
    // the single entry proves that it ran once.
    EXPECT_EQ(calledWith, std::vector<ShowMessageBoxRequestConfirmation*>{&context});
    EXPECT_EQ(questionsAskedByThen, std::vector<std::size_t>{1});
}

TEST(InteractionRequest, WithoutAViewTheContextComesBackUnanswered)
{
    ShowMessageBoxRequest request;
    auto context = Question();
    int callbacks = 0;
    request.Raise(context, [&](ShowMessageBoxRequestConfirmation&) { ++callbacks; });
    // The callback runs even though nobody answered, so a caller has to check the result and not
    // take the call itself as an answer.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(context.GetResult(), MessageBoxResult::None);
    EXPECT_FALSE(context.GetConfirmed());
}

TEST(InteractionRequest, ViewErrorLeavesRaiseAndSkipsTheCallback)
{
    ShowSaveFileDialogRequest request;
    request.Raised().Subscribe([](ShowSaveFileDialogRequestConfirmation&)
                               { throw std::runtime_error("dialog"); });
    ShowSaveFileDialogRequestConfirmation context;
    bool called = false;
    // The exception passes through Raise to the caller unchanged in type.
    EXPECT_THROW(request.Raise(context, [&](ShowSaveFileDialogRequestConfirmation&) { called = true; }),
                 std::runtime_error);
    EXPECT_FALSE(called);
}

TEST(InteractionRequest, FileDialogContextsCarryTheChoiceBothWays)
{
    ShowOpenFileDialogRequest open;
    // The token is dropped because this handler captures nothing and can stay subscribed until the
    // request is destroyed.
    open.Raised().Subscribe(
        [](ShowOpenFileDialogRequestConfirmation& context)
        {
            EXPECT_EQ(context.GetDefaultExt(), L"wav");
            EXPECT_EQ(context.GetMultiselect(), std::optional<bool>(true));
            context.SetFileNames({L"a.wav", L"b.wav"});
            context.SetConfirmed(true);
        });
    ShowOpenFileDialogRequestConfirmation toOpen;
    toOpen.SetDefaultExt(L"wav");
    toOpen.SetFilter(L"WAVE files (*.wav)|*.wav|All files (*.*)|*.*");
    toOpen.SetMultiselect(true);
    open.Raise(toOpen);
    EXPECT_TRUE(toOpen.GetConfirmed());
    EXPECT_EQ(toOpen.GetFileNames(), (std::vector<std::wstring>{L"a.wav", L"b.wav"}));

    ShowSaveFileDialogRequest save;
    save.Raised().Subscribe(
        [](ShowSaveFileDialogRequestConfirmation& context)
        {
            // The handler reads the suggested name before overwriting it, so "Piano C4" comes back
            // as "/home/user/Piano C4.wav".
            context.SetFileName(L"/home/user/" + context.GetFileName() + L".wav");
            context.SetConfirmed(true);
        });
    ShowSaveFileDialogRequestConfirmation toSave;
    toSave.SetFileName(L"Piano C4");
    save.Raise(toSave);
    EXPECT_EQ(toSave.GetFileName(), L"/home/user/Piano C4.wav");
}

TEST(InteractionRequest, FreshContextsHoldTheViewDefaults)
{
    const ShowMessageBoxRequestConfirmation message;
    EXPECT_EQ(message.GetButton(), MessageBoxButton::OK);
    EXPECT_EQ(message.GetImage(), MessageBoxImage::None);
    EXPECT_EQ(message.GetResult(), MessageBoxResult::None);
    EXPECT_FALSE(message.GetConfirmed());
    EXPECT_TRUE(message.GetTitle().empty());
    // Multiselect has three states: unset, false and true. A fresh context is unset, which differs
    // from an explicit false.
    EXPECT_FALSE(ShowOpenFileDialogRequestConfirmation().GetMultiselect().has_value());
}

} // namespace
} // namespace Tarvenel::Windows::Interactivity
