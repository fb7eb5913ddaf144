#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/Windows/Input/ICommand.h"
#include "Tarvenel/Windows/Interactivity/IInteractionRequest.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels::Testing
{

// One property-changed notification as the shell saw it: the label the sender was watched under and the
// property name.
struct Announcement
{
    std::wstring sender;
    std::wstring propertyName;

    friend bool operator==(const Announcement&, const Announcement&) = default;
    friend std::ostream& operator<<(std::ostream& stream, const Announcement& announcement)
    {
        return stream << stdext::to_utf8(announcement.sender) << "."
                      << stdext::to_utf8(announcement.propertyName);
    }
};

// Answers one interaction request the way a user at a modal dialog would: each raise takes the next scripted
// answer. A raise without an answer left fails the test and returns unconfirmed. Every context is recorded
// as it arrived, before it was answered, so a test can check what was asked.
template <class TContext> class ScriptedRequest
{
public:
    using Answer = std::function<void(TContext&)>;

    explicit ScriptedRequest(Tarvenel::Windows::Interactivity::IInteractionRequest<TContext>& request)
        : request(request),
          token(request.Raised().Subscribe([this](TContext& context) { OnRaised(context); }))
    {
    }
    ScriptedRequest(const ScriptedRequest&) = delete;
    ScriptedRequest& operator=(const ScriptedRequest&) = delete;
    ~ScriptedRequest()
    {
        request.Raised().Unsubscribe(token);
        EXPECT_TRUE(answers.empty()) << answers.size() << " scripted answers were never asked for";
    }

    void Then(Answer answer) { answers.push_back(std::move(answer)); }

    const std::vector<TContext>& GetAsked() const { return asked; }
    std::size_t GetUnusedAnswerCount() const { return answers.size(); }

private:
    void OnRaised(TContext& context)
    {
        asked.push_back(context);
        if (answers.empty())
        {
            ADD_FAILURE() << "a request was raised without a scripted answer";
            return;
        }
        Answer answer = std::move(answers.front());
        answers.pop_front();
        answer(context);
    }

    Tarvenel::Windows::Interactivity::IInteractionRequest<TContext>& request;
    Tarvenel::ComponentModel::EventToken token;
    std::deque<Answer> answers;
    std::vector<TContext> asked;
};

// Stands in for the desktop shell in view-model tests: it answers the main window's eight requests from
// scripts and records every announcement and every can-execute change of what it watches, in order, so that
// a test states "this edit announces exactly these names".
//
// Lifecycle: create it after the main window view model and let it go first. Rows are watched through a
// shared pointer, which the shell keeps so that it can unsubscribe from a row already disposed.
class TestShell
{
public:
    explicit TestShell(MainWindowViewModel& viewModel)
        : messageBoxes(viewModel.GetShowMessageBoxRequest()),
          openFileDialogs(viewModel.GetShowOpenFileDialogRequest()),
          saveFileDialogs(viewModel.GetShowSaveFileDialogRequest()),
          folderBrowserDialogs(viewModel.GetShowFolderBrowserDialogRequest()),
          importWindows(viewModel.GetShowImportWindowRequest()),
          emphasisFilterWindows(viewModel.GetShowEmphasisFilterWindowRequest()),
          repairedSaves(viewModel.GetConfirmRepairedSaveRequest()),
          pairChanges(viewModel.GetResolvePairChangeRequest())
    {
    }
    TestShell(const TestShell&) = delete;
    TestShell& operator=(const TestShell&) = delete;
    ~TestShell()
    {
        for (auto unsubscribe = unsubscribers.rbegin(); unsubscribe != unsubscribers.rend(); ++unsubscribe)
        {
            (*unsubscribe)();
        }
    }

    // Answers.
    void AnswerMessageBox(Tarvenel::Windows::Interactivity::MessageBoxResult result)
    {
        messageBoxes.Then(
            [result](auto& context)
            {
                context.SetResult(result);
                context.SetConfirmed(true);
            });
    }
    void AnswerPairChange(ResolvePairChangeRequestConfirmation::Answer answer)
    {
        pairChanges.Then(
            [answer](auto& context)
            {
                context.SetAnswer(answer);
                context.SetConfirmed(true);
            });
    }
    void ChooseFolder(const std::wstring& path)
    {
        folderBrowserDialogs.Then(
            [path](auto& context)
            {
                context.SetSelectedPath(path);
                context.SetConfirmed(true);
            });
    }
    void ChooseFilesToOpen(const std::vector<std::wstring>& fileNames)
    {
        openFileDialogs.Then(
            [fileNames](auto& context)
            {
                context.SetFileNames(fileNames);
                context.SetConfirmed(true);
            });
    }
    void ChooseFileToSave(const std::wstring& fileName)
    {
        saveFileDialogs.Then(
            [fileName](auto& context)
            {
                context.SetFileName(fileName);
                context.SetConfirmed(true);
            });
    }
    // The user closes the dialog without choosing; fits every request.
    template <class TContext> static void Decline(ScriptedRequest<TContext>& request)
    {
        request.Then([](TContext& context) { context.SetConfirmed(false); });
    }

    // Watching. The object must outlive the shell; a row is kept alive by the shell.
    void Watch(Tarvenel::ComponentModel::BindableBase& object, std::wstring label)
    {
        const auto token = object.PropertyChanged().Subscribe(
            [this, label](Tarvenel::ComponentModel::BindableBase&, const auto& e) {
                announcements.push_back({label, e.GetPropertyName()});
            });
        unsubscribers.push_back([&object, token] { object.PropertyChanged().Unsubscribe(token); });
    }
    template <class Row> void Watch(const std::shared_ptr<Row>& row, std::wstring label)
    {
        keptRows.push_back(row);
        Watch(*row, std::move(label));
    }
    void WatchCommand(Tarvenel::Windows::Input::ICommand& command, std::wstring label,
                      std::shared_ptr<void> owner = {})
    {
        keptRows.push_back(std::move(owner));
        const auto token = command.CanExecuteChanged().Subscribe(
            [this, label](Tarvenel::Windows::Input::ICommand&) { canExecuteChanges.push_back(label); });
        unsubscribers.push_back([&command, token] { command.CanExecuteChanged().Unsubscribe(token); });
    }

    // What was seen since the last call.
    std::vector<Announcement> TakeAnnouncements() { return std::exchange(announcements, {}); }
    std::vector<std::wstring> TakeCanExecuteChanges() { return std::exchange(canExecuteChanges, {}); }

    ScriptedRequest<MainWindowViewModel::ShowMessageBoxRequestConfirmation> messageBoxes;
    ScriptedRequest<MainWindowViewModel::ShowOpenFileDialogRequestConfirmation> openFileDialogs;
    ScriptedRequest<MainWindowViewModel::ShowSaveFileDialogRequestConfirmation> saveFileDialogs;
    ScriptedRequest<ShowFolderBrowserDialogRequestConfirmation> folderBrowserDialogs;
    ScriptedRequest<ShowImportWindowRequestConfirmation> importWindows;
    ScriptedRequest<ShowEmphasisFilterWindowRequestConfirmation> emphasisFilterWindows;
    ScriptedRequest<ConfirmRepairedSaveRequestConfirmation> repairedSaves;
    ScriptedRequest<ResolvePairChangeRequestConfirmation> pairChanges;

private:
    std::vector<std::shared_ptr<void>> keptRows;
    std::vector<std::function<void()>> unsubscribers;
    std::vector<Announcement> announcements;
    std::vector<std::wstring> canExecuteChanges;
};

} // namespace Velmora::Core::ViewModels::Testing
