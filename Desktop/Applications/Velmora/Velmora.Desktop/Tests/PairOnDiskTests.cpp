/*
 * Plays another program's part by rewriting an open pair in a temporary folder, then checks which
 * questions the window asks and what each answer does to the view model and to the disk. One test
 * drives the question dialog alone, and the other two go through the main window, its Save action
 * and its watcher. ModalAnswers is given its answers before the step that raises a dialog, while
 * MessageBoxCount separately counts the view model's own message boxes. That no question came can
 * only be shown by waiting, so the tests let SettleMilliseconds pass before they compare a count.
 */
#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/SampleImage.h"
#include "Dialogs/PairChangedDialog.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/MainWindow.h"
#include "Windows/PairWatcher.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Answer = PairChangedDialog::Context::Answer;

// Long enough for the watcher to have looked at a change, had there been one.
constexpr int SettleMilliseconds = 3 * PairWatcher::QuietMilliseconds;

// The text must match exactly, mnemonic ampersand included: "&Reload" finds the button, "Reload"
// gives null.
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

// Finds the action by the platform's Save shortcut, so a reworded menu entry does not matter; null
// when no action carries it.
QAction* SaveAction(MainWindow& window)
{
    for (QAction* action : window.GetFileMenu().actions())
    {
        if (action->shortcut() == QKeySequence(QKeySequence::Save))
        {
            return action;
        }
    }
    return nullptr;
}

// Loads the folder into a fresh image, so the name comes from the files and not from what the
// window holds. Six characters are kept, the length of "Edited".
std::wstring FirstSampleName(const QString& folder)
{
    Core::DataModels::SampleImage saved;
    saved.Load(folder.toStdWString() + L"/");
    return saved.GetSamples()[0]->GetName().substr(0, 6);
}

// Checks the question's defaults and folder, then clicks the button with that text.
void ClickIn(QDialog& dialog, const QString& text)
{
    auto& box = static_cast<QMessageBox&>(dialog);
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    // QCOMPARE needs both sides to have one type, and defaultButton() gives a QPushButton pointer,
    // hence the cast.
    QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()), cancel);
    QCOMPARE(box.escapeButton(), cancel);
    QVERIFY(box.text().contains(QStringLiteral("/music/pair")));
    QAbstractButton* button = ButtonNamed(box, text);
    QVERIFY2(button, qPrintable(text));
    button->click();
}

// Counts the message boxes the view model asks for, whoever answers them.
class MessageBoxCount
{
public:
    // The handler captures this, so the destructor has to unsubscribe, and the view model must
    // outlive the counter. The tests declare the counter after the fixture for that reason.
    explicit MessageBoxCount(Core::ViewModels::MainWindowViewModel& viewModel)
        : request(viewModel.GetShowMessageBoxRequest()),
          token(request.Raised().Subscribe([this](auto&) { ++count; }))
    {
    }
    ~MessageBoxCount() { request.Raised().Unsubscribe(token); }
    int Get() const { return count; }

private:
    // Must stay declared before token, whose initialiser subscribes through it.
    Tarvenel::Windows::Interactivity::IInteractionRequest<
        Core::ViewModels::MainWindowViewModel::ShowMessageBoxRequestConfirmation>& request;
    Tarvenel::ComponentModel::EventToken token;
    int count = 0;
};

} // namespace

class PairOnDiskTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each button of the question gives its answer; Cancel is the default and the escape answer.
    void TheChangedPairQuestionHasThreeAnswersAndCancel()
    {
        const struct
        {
            QString button;
            Answer answer;
        } cases[] = {{QStringLiteral("&Save As..."), Answer::SaveAs},
                     {QStringLiteral("&Reload"), Answer::Reload},
                     {QStringLiteral("&Overwrite"), Answer::Overwrite},
                     {QStringLiteral("Cancel"), Answer::Cancel}};
        for (const auto& test : cases)
        {
            PairChangedDialog::Context context;
            context.SetFolder(L"/music/pair/");
            // Starts from an answer other than Cancel, so the Cancel row passes only if the dialog
            // really writes its answer.
            context.SetAnswer(Answer::Overwrite);
            PairChangedDialog::Ask(nullptr, context,
                                   [&](QDialog& dialog)
                                   {
                                       ClickIn(dialog, test.button);
                                       // Every row returns 0, so the answer comes from the clicked
                                       // button and not from this result.
                                       return 0;
                                   });
            QCOMPARE(context.GetAnswer(), test.answer);
            QCOMPARE(context.GetConfirmed(), test.answer != Answer::Cancel);
        }
    }

    // Another program's save is offered for reload, declined once, and offered again at its next change;
    // the window's own saves offer nothing.
    void AChangeByAnotherProgramIsOfferedForReload()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {100, 200}, {{0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        QVERIFY(window.GetPairWatcher().GetWatched().size() == 3);
        const MessageBoxCount offers(fixture.GetViewModel());
        fixture.GetViewModel().GetSamples()[0]->SetName(L"Edited");

        ModalAnswers answers;
        // Queued before the save but meant for the rewrite after it; the save itself must raise no
        // message box.
        answers.Then(ModalAnswers::Click(QMessageBox::No));
        SaveAction(window)->trigger();
        QTest::qWait(SettleMilliseconds);
        QCOMPARE(offers.Get(), 0);

        WritePair(pair.path(), {100, 200, 300}, {{0, 1, 2}});
        // Runs the event loop until the watcher's question has used up the queued answer.
        QTRY_COMPARE(answers.GetUnusedCount(), std::size_t{0});
        QVERIFY(answers.GetMessages().front().contains(QStringLiteral("Reload it?")));
        // Declining keeps the two samples in the window although the disk now holds three.
        QCOMPARE(fixture.GetViewModel().GetSamples().GetCount(), 2);
        // A second wait shows that the declined change is not offered again: the count stays at 1.
        QTest::qWait(SettleMilliseconds);
        QCOMPARE(offers.Get(), 1);

        answers.Then(ModalAnswers::Click(QMessageBox::Yes));
        WritePair(pair.path(), {100, 200, 300, 400}, {{0, 1, 2, 3}});
        QTRY_COMPARE(fixture.GetViewModel().GetSamples().GetCount(), 4);
        QVERIFY(!window.isWindowModified());
    }

    // A save over the changed pair asks first, and the watcher waits for that question rather than asking
    // its own over it; Overwrite writes the edits and nothing more is asked.
    void ASaveOverAChangedPairAsksBeforeWriting()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {100, 200}, {{0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        const MessageBoxCount offers(fixture.GetViewModel());
        fixture.GetViewModel().GetSamples()[0]->SetName(L"Edited");
        // The save is triggered without a wait after this rewrite, so that the save meets the
        // change first and not the watcher.
        WritePair(pair.path(), {100, 200, 300}, {{0, 1, 2}});

        ModalAnswers answers;
        answers.Then(
            [](QWidget& dialog)
            {
                // Keeps the question open while events run, long enough for the watcher to raise
                // its own; the count at the end would show it.
                QTest::qWait(SettleMilliseconds);
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                QVERIFY(box);
                ButtonNamed(*box, QStringLiteral("&Overwrite"))->click();
            });
        SaveAction(window)->trigger();
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QVERIFY(answers.GetMessages().front().contains(QDir::toNativeSeparators(pair.path())));
        QCOMPARE(FirstSampleName(pair.path()), std::wstring(L"Edited"));
        QVERIFY(!window.isWindowModified());
        // The overwrite changes the files too, so the watcher gets time to show that it does not
        // take it for another program's save.
        QTest::qWait(SettleMilliseconds);
        QCOMPARE(offers.Get(), 0);
    }
};

VELMORA_DESKTOP_TEST(PairOnDiskTests);

} // namespace Velmora::Desktop::Testing

#include "PairOnDiskTests.moc"
