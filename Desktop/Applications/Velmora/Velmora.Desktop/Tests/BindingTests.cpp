#include <memory>
#include <stdexcept>
#include <vector>

#include <QAction>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "Binding/CollectionModel.h"
#include "Binding/CommandBinding.h"
#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"
#include "Binding/SelectionBinding.h"
#include "Binding/ToggleBinding.h"
#include "Orbilex/Core/ComException.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tarvenel/Windows/Input/RelayCommand.h"
#include "Tests/TestRegistry.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Tarvenel::ComponentModel::PresentationComException;
using Tarvenel::ComponentModel::PresentationException;
using Tarvenel::Windows::Input::RelayCommand;

class Item final : public Tarvenel::ComponentModel::BindableBase
{
};

// A view model with a flag, a selection among its items and a setter that refuses on request.
class Owner final : public Tarvenel::ComponentModel::BindableBase
{
public:
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value)
    {
        if (isRefusing)
        {
            throw PresentationException(L"Refused.");
        }
        SetProperty(isOn, value, L"IsOn");
    }
    const std::shared_ptr<Item>& GetSelected() const { return selected; }
    void SetSelected(std::shared_ptr<Item> value) { SetProperty(selected, std::move(value), L"Selected"); }

    bool isRefusing = false;
    Tarvenel::Collections::ObservableCollection<std::shared_ptr<Item>> items;

private:
    bool isOn = false;
    std::shared_ptr<Item> selected;
};

std::vector<CollectionColumn<std::shared_ptr<Item>>> ItemColumns()
{
    return {TextColumn<Item>(QStringLiteral("Item"), {}, [](const Item&) { return QStringLiteral("item"); })};
}

// An error reporter whose messages land in a list instead of a message box.
struct RecordedErrors
{
    RecordedErrors() : reporter(nullptr)
    {
        reporter.SetSink([this](const QString& message) { messages.append(message); });
    }

    ErrorReporter reporter;
    QStringList messages;
};

} // namespace

class BindingTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Announcements reach the named handlers and the signal; a handler whose context is gone is not run.
    void PropertyChangesReachHandlersWhileTheirContextLives()
    {
        Owner owner;
        PropertyBinding binding(owner);
        QSignalSpy announced(&binding, &PropertyBinding::propertyChanged);
        int onCalls = 0;
        int gotCalls = 0;
        auto context = std::make_unique<QObject>();
        binding.On({L"IsOn"}, &binding, [&] { ++onCalls; });
        binding.On({L"IsOn", L"Selected"}, context.get(), [&] { ++gotCalls; });
        owner.SetIsOn(true);
        owner.SetIsOn(true);
        owner.SetSelected(std::make_shared<Item>());
        context.reset();
        owner.SetIsOn(false);
        QCOMPARE(onCalls, 2);
        QCOMPARE(gotCalls, 2);
        QCOMPARE(announced.count(), 3);
        QCOMPARE(announced.at(2).at(0).toString(), QStringLiteral("IsOn"));
    }

    // The action is enabled exactly while its command can execute, follows another command when given
    // one, and reports what the command throws.
    void ACommandActionFollowsCanExecuteAndReportsErrors()
    {
        RecordedErrors errors;
        bool canExecute = false;
        int executions = 0;
        RelayCommand<> command([&] { ++executions; }, [&] { return canExecute; });
        RelayCommand<> failing(
            [] { throw PresentationComException(L"It failed.\r\n", Orbilex::Core::E_INVALIDARG); });
        QAction action;
        auto* binding = new CommandBinding(action, errors.reporter, &command);
        QVERIFY(!action.isEnabled());
        canExecute = true;
        command.RaiseCanExecuteChanged();
        QVERIFY(action.isEnabled());
        action.trigger();
        QCOMPARE(executions, 1);
        binding->SetCommand(&failing);
        action.trigger();
        QCOMPARE(errors.messages, QStringList{QStringLiteral("It failed.\n\nResult code: 0x80070057")});
        binding->SetCommand(nullptr);
        QVERIFY(!action.isEnabled());
        canExecute = false;
        command.RaiseCanExecuteChanged();
        QVERIFY(!action.isEnabled());
    }

    // The errors the shell sees, as the user reads them.
    void ErrorsReadAsTheLibraryDescribesThem()
    {
        const auto describe = [](auto error)
        { return ErrorReporter::Describe(std::make_exception_ptr(error)); };
        QCOMPARE(describe(PresentationException(L"This sample is assigned to some multisamples.")),
                 QStringLiteral("This sample is assigned to some multisamples."));
        QCOMPARE(describe(Orbilex::Core::ComException(Orbilex::Core::E_FAIL, L"Test.cpp", 1)),
                 QStringLiteral("Unspecified error\n\nResult code: 0x80004005"));
        QCOMPARE(describe(std::runtime_error("boom")), QStringLiteral("An unknown error has occurred."));
    }

    // A checkable action shows the property, sets it, and after a refusal shows the property again.
    void AToggleShowsThePropertyAfterARefusal()
    {
        RecordedErrors errors;
        Owner owner;
        PropertyBinding binding(owner);
        QAction action;
        new ToggleBinding(
            action, binding, L"IsOn", [&] { return owner.IsOn(); }, [&](bool value) { owner.SetIsOn(value); },
            errors.reporter);
        action.trigger();
        QVERIFY(owner.IsOn());
        QVERIFY(action.isChecked());
        owner.isRefusing = true;
        action.trigger();
        QVERIFY(action.isChecked());
        QCOMPARE(errors.messages, QStringList{QStringLiteral("Refused.")});
        owner.isRefusing = false;
        owner.SetIsOn(false);
        QVERIFY(!action.isChecked());
    }

    // The user's selection goes to the view model and the view model's to the view; while the list changes
    // the view's own adjustments go nowhere.
    void SelectionTravelsBothWaysButNotDuringAChange()
    {
        RecordedErrors errors;
        Owner owner;
        for (int item = 0; item < 3; ++item)
        {
            owner.items.Add(std::make_shared<Item>());
        }
        PropertyBinding binding(owner);
        QTableView view;
        CollectionModel<std::shared_ptr<Item>> model(owner.items, ItemColumns());
        new SelectionBinding<Item>(
            view, model, binding, L"Selected", [&] { return owner.GetSelected(); },
            [&](std::shared_ptr<Item> item) { owner.SetSelected(std::move(item)); }, errors.reporter);
        view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(owner.GetSelected(), owner.items[1]);
        owner.SetSelected(owner.items[2]);
        QCOMPARE(view.selectionModel()->selectedRows().front().row(), 2);
        // The selected row goes; the view selects nothing, and the view model keeps its choice.
        const auto selected = owner.items[2];
        owner.items.RemoveAt(2);
        QCOMPARE(owner.GetSelected(), selected);
        owner.SetSelected(nullptr);
        QVERIFY(view.selectionModel()->selectedRows().isEmpty());
        QVERIFY(errors.messages.isEmpty());
    }
};

VELMORA_DESKTOP_TEST(BindingTests);

} // namespace Velmora::Desktop::Testing

#include "BindingTests.moc"
