#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

#include "Binding/FieldForm.h"
#include "DataModels/SampleImage.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/NumberField.h"
#include "Windows/EditorPanel.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/MultisamplePane.h"
#include "Windows/SamplePane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::DataModels::SampleImage;

void ClickRow(QTableView& view, int row)
{
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    // A message box that was answered took the activation with it.
    view.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.window()));
    view.setFocus();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
}

QString Cell(const QTableView& view, int row, int column)
{
    return view.model()->data(view.model()->index(row, column), Qt::DisplayRole).toString();
}

template <class Editor> Editor& EditorOf(MainWindow& window, EditorPanel::Tab tab, std::wstring_view property)
{
    auto* editor = qobject_cast<Editor*>(window.GetEditorPanel().GetForm(tab).GetEditor(property));
    if (!editor)
    {
        qFatal("no editor for the property");
    }
    return *editor;
}

// Types into an editor as a user does: everything selected first, the new text, then Enter.
template <class Editor> void TypeInto(Editor& editor, const QString& text)
{
    editor.setFocus();
    editor.selectAll();
    QTest::keyClicks(&editor, text);
    QTest::keyClick(&editor, Qt::Key_Return);
}

// Clicks the list command of that name, as on its tool bar.
void Trigger(ListPane& list, const QString& text)
{
    for (QAction* action : list.GetCommandActions())
    {
        if (action->text() == text)
        {
            QVERIFY(action->isEnabled());
            action->trigger();
            return;
        }
    }
    QFAIL("no such command");
}

std::unique_ptr<SampleImage> LoadPair(const QString& folder)
{
    auto image = std::make_unique<SampleImage>();
    image->Load(folder.toStdWString());
    return image;
}

// Three samples; multisample 0 plays samples 0 and 1, multisample 1 plays sample 2.
struct OpenPair
{
    OpenPair()
    {
        WritePair(folder.path(), {1000, 2000, 500}, {{0, 1}, {2}});
        window.GetWindow().OpenFolder(folder.path());
    }

    MainWindow& Window() { return window.GetWindow(); }
    Core::ViewModels::MainWindowViewModel& ViewModel() { return window.GetViewModel(); }
    QTableView& Multisamples() { return Window().GetMultisamplePane().GetList().GetView(); }
    QTableView& KeyZones() { return Window().GetKeyZonePane().GetList().GetView(); }
    QTableView& Samples() { return Window().GetSamplePane().GetList().GetView(); }

    // Renames sample 1 through the editor panel, so the document is modified.
    void RenameSample(const QString& name)
    {
        ClickRow(Samples(), 1);
        TypeInto(EditorOf<QLineEdit>(Window(), EditorPanel::SampleTab, L"Name"), name);
    }

    QTemporaryDir folder;
    WindowFixture window;
};

} // namespace

class MainWindowTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The opened pair fills the lists; a click selects; fields typed into the editor panel reach the
    // record, every list that shows them follows, and Ctrl+S writes them into the files.
    void EditsThroughTheWidgetsReachTheListsAndTheFiles()
    {
        OpenPair pair;
        QCOMPARE(pair.Multisamples().model()->rowCount(), 2);
        QCOMPARE(pair.Samples().model()->rowCount(), 3);
        QVERIFY(pair.Window().windowTitle().contains(QDir::toNativeSeparators(pair.folder.path())));
        QVERIFY(!pair.Window().isWindowModified());

        ClickRow(pair.Multisamples(), 0);
        QCOMPARE(pair.ViewModel().GetSelectedMultisample(), pair.ViewModel().GetMultisamples()[0]);
        QCOMPARE(pair.KeyZones().model()->rowCount(), 2);
        ClickRow(pair.KeyZones(), 1);
        QCOMPARE(pair.ViewModel().GetSelectedIndex(), pair.ViewModel().GetMultisamples()[0]->GetIndices()[1]);
        QCOMPARE(pair.Window().GetEditorPanel().currentIndex(), int{EditorPanel::KeyZoneTab});
        TypeInto(EditorOf<NumberField>(pair.Window(), EditorPanel::KeyZoneTab, L"TopKey"),
                 QStringLiteral("C5"));
        QCOMPARE(pair.ViewModel().GetSelectedIndex()->GetTopKey(), 72);

        pair.RenameSample(QStringLiteral("Kick"));
        TypeInto(EditorOf<NumberField>(pair.Window(), EditorPanel::SampleTab, L"Pitch"),
                 QStringLiteral("-1200"));
        QCOMPARE(pair.ViewModel().GetSamples()[1]->GetName(), std::wstring(L"Kick"));
        QCOMPARE(pair.ViewModel().GetSamples()[1]->GetPitch(), -1200);
        QCoreApplication::processEvents();
        QCOMPARE(Cell(pair.Samples(), 1, 0), QStringLiteral("Kick"));
        QCOMPARE(Cell(pair.KeyZones(), 1, 0), QStringLiteral("Kick"));
        QCOMPARE(Cell(pair.KeyZones(), 1, 1), QStringLiteral("C5 (72)"));
        QVERIFY(pair.Window().isWindowModified());

        // Save writes into the folder the pair came from, asking nothing.
        QTest::keySequence(&pair.Window(), QKeySequence::Save);
        QVERIFY(!pair.Window().isWindowModified());
        const auto saved = LoadPair(pair.folder.path());
        QCOMPARE(saved->GetSamples()[1]->GetName().substr(0, 4), std::wstring(L"Kick"));
        QCOMPARE(saved->GetSamples()[1]->GetPitch(), -1200);
        QCOMPARE(saved->GetIndices()[1]->GetTopKey(), 72);
    }

    // Each list command changes its rows one by one, as the view model's lists announce it, and the cells
    // that show a moved count or name follow once the event loop has run; nothing is reset.
    void ListCommandsChangeOnlyTheirRows()
    {
        OpenPair pair;
        MainWindow& window = pair.Window();
        ListPane& multisampleList = window.GetMultisamplePane().GetList();
        ListPane& zoneList = window.GetKeyZonePane().GetList();
        ListPane& sampleList = window.GetSamplePane().GetList();
        ClickRow(pair.Multisamples(), 0);
        ClickRow(pair.Samples(), 1);
        ModelSignals multisamples(*pair.Multisamples().model());
        ModelSignals zones(*pair.KeyZones().model());
        ModelSignals samples(*pair.Samples().model());
        const auto after = [](ModelSignals& list)
        {
            QCoreApplication::processEvents();
            return list.Take();
        };

        Trigger(multisampleList, QStringLiteral("Copy"));
        QCOMPARE(after(multisamples), QStringList{"inserted 1-1"});
        Trigger(multisampleList, QStringLiteral("Down"));
        QCOMPARE(after(multisamples), QStringList{"moved 0 to 2"});
        QCOMPARE(pair.ViewModel().GetSelectedMultisample(), pair.ViewModel().GetMultisamples()[1]);
        // The zone goes to the multisample at row 1, whose count of zones is shown in column 1.
        Trigger(zoneList, QStringLiteral("Add"));
        QCOMPARE(after(zones), QStringList{"inserted 2-2"});
        QCOMPARE(after(multisamples), QStringList{"changed 1,1-1,1"});
        QCOMPARE(Cell(pair.Multisamples(), 1, 1), QStringLiteral("3"));
        // The zones play samples 0 and 1, which change places.
        Trigger(sampleList, QStringLiteral("Up"));
        QCOMPARE(after(samples), QStringList{"moved 1 to 0"});
        QCOMPARE(after(zones), QStringList{"changed 0,0-1,0"});
        QCOMPARE(Cell(pair.KeyZones(), 0, 0), QStringLiteral("Sample 0"));
        QCOMPARE(Cell(pair.Samples(), 0, 0), QStringLiteral("Sample 1"));
    }

    // Play and Stop are there while playback is on, for the selected sample; the device stays while it plays.
    // The top-key check answers in a message box.
    void PlaybackAndTheKeyCheckAreReachable()
    {
        OpenPair pair;
        MainWindow& window = pair.Window();
        QAction* playback = nullptr;
        QAction* play = nullptr;
        for (QAction* action : window.findChildren<QAction*>())
        {
            playback = action->text() == QStringLiteral("Playback") ? action : playback;
            play = action->text() == QStringLiteral("&Play") ? action : play;
        }
        QVERIFY(playback && play);
        ClickRow(pair.Samples(), 0);
        QVERIFY(!play->isEnabled());
        playback->trigger();
        QVERIFY(pair.ViewModel().IsSamplePlaybackEnabled());
        QVERIFY(play->isEnabled());
        QCOMPARE(play->shortcut(), QKeySequence(Qt::Key_Space));
        QVERIFY(!window.findChild<QComboBox*>()->isEnabled());
        play->trigger();
        playback->trigger();
        QVERIFY(!pair.ViewModel().IsSamplePlaybackEnabled());
        QVERIFY(!play->isEnabled());

        ClickRow(pair.Multisamples(), 0);
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        Trigger(window.GetKeyZonePane().GetList(), QStringLiteral("Check keys"));
        QCOMPARE(answers.GetMessages(),
                 QStringList{QStringLiteral("These indices have valid top key values.")});
    }

    // A number outside what the field offers stays in the field, refused, and reaches no setter; a value the
    // record refuses otherwise shows the library's message and puts the field back.
    void ARefusedValueShowsTheMessageAndRestoresTheField()
    {
        OpenPair pair;
        ClickRow(pair.Multisamples(), 0);
        ClickRow(pair.KeyZones(), 0);
        auto& bank = EditorOf<NumberField>(pair.Window(), EditorPanel::KeyZoneTab, L"Bank");
        auto& maker = EditorOf<QLineEdit>(pair.Window(), EditorPanel::HeaderTab, L"MakerId");
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        TypeInto(bank, QStringLiteral("3"));
        QCOMPARE(bank.text(), QStringLiteral("3"));
        QCOMPARE(bank.GetState(), NumberField::State::Refused);
        QCOMPARE(bank.GetProblem(),
                 QStringLiteral("3: above the highest value, 2. Bank takes only 2 while the "
                                "validation check is on."));
        QCOMPARE(pair.ViewModel().GetSelectedIndex()->GetBank(), 2);
        QTest::keyClick(&bank, Qt::Key_Escape);
        QCOMPARE(bank.text(), QStringLiteral("2"));
        TypeInto(maker, QStringLiteral("ABCD"));
        QCOMPARE(maker.text(), QStringLiteral("KORG"));
        QCOMPARE(answers.GetMessages(),
                 (QStringList{QStringLiteral("the header MakerId: ABCD: Unspecified error\n\n"
                                             "Result code: 0x80004005")}));
        QVERIFY(!pair.Window().isWindowModified());
    }

    // The list commands work from the keys while their list has the focus, and a refused removal keeps
    // the rows.
    void ListShortcutsActOnTheFocusedList()
    {
        OpenPair pair;
        ClickRow(pair.Samples(), 0);
        QTest::keyClick(&pair.Samples(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(pair.ViewModel().GetSamples()[1]->GetName(), std::wstring(L"Sample 0"));
        QCOMPARE(Cell(pair.Samples(), 1, 0), QStringLiteral("Sample 0"));
        QCOMPARE(pair.ViewModel().GetSelectedSample(), pair.ViewModel().GetSamples()[1]);

        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        QTest::keyClick(&pair.Samples(), Qt::Key_Delete);
        QCOMPARE(answers.GetMessages(),
                 QStringList{QStringLiteral("sample 1 (Sample 0): played by multisample 0 (Multisample 0) zone 0: "
                                            "This sample is assigned to some multisamples."
                                            "\n\nResult code: 0x80004005")});
        QCOMPARE(pair.Samples().model()->rowCount(), 3);
        // The refusal's button selects the zone that plays the sample, and its multisample.
        answers.Then(
            [](QWidget& dialog)
            {
                for (QAbstractButton* button : qobject_cast<QMessageBox*>(&dialog)->buttons())
                {
                    if (button->text() == QStringLiteral("Select multisample 0 (Multisample 0) zone 0"))
                    {
                        button->click();
                    }
                }
            });
        ClickRow(pair.Multisamples(), 1);
        ClickRow(pair.Samples(), 1);
        QTest::keyClick(&pair.Samples(), Qt::Key_Delete);
        QCOMPARE(pair.ViewModel().GetSelectedMultisample(), pair.ViewModel().GetMultisamples()[0]);
        QCOMPARE(pair.ViewModel().GetSelectedIndex(), pair.ViewModel().GetMultisamples()[0]->GetIndices()[0]);
        QCOMPARE(pair.KeyZones().selectionModel()->currentIndex().row(), 0);
        QCOMPARE(pair.Samples().model()->rowCount(), 3);

        ClickRow(pair.Multisamples(), 1);
        QTest::keyClick(&pair.Multisamples(), Qt::Key_Delete);
        QCOMPARE(pair.Multisamples().model()->rowCount(), 1);
        QCOMPARE(pair.ViewModel().GetMultisamples().GetCount(), 1);
        QCOMPARE(pair.ViewModel().GetSelectedMultisample(), pair.ViewModel().GetMultisamples()[0]);
    }

    // Closing with unsaved changes asks; Cancel keeps the window, No closes without saving, Yes saves into the
    // pair's folder first, without another question.
    void ClosingAsksToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("isClosed");
        QTest::addColumn<bool>("isSaved");
        QTest::newRow("cancel") << int{QMessageBox::Cancel} << false << false;
        QTest::newRow("no") << int{QMessageBox::No} << true << false;
        QTest::newRow("yes") << int{QMessageBox::Yes} << true << true;
    }

    void ClosingAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(bool, isClosed);
        QFETCH(bool, isSaved);
        OpenPair pair;
        pair.RenameSample(QStringLiteral("Snare"));
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(static_cast<QMessageBox::StandardButton>(answer)));
        pair.Window().close();
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(answers.GetMessages().front(),
                 QStringLiteral("The data has been modified. Would you like to save it?"));
        QCOMPARE(pair.Window().isVisible(), !isClosed);
        const bool hasSnare = LoadPair(pair.folder.path())->GetSamples()[1]->GetName().starts_with(L"Snare");
        QCOMPARE(hasSnare, isSaved);
    }

    // Long work shows its progress and lets the window repaint while the view model runs on this thread.
    void LongWorkKeepsTheWindowResponsive()
    {
        WindowFixture fixture;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(5);
        bool wasShown = false;
        auto& command = fixture.GetViewModel().GetAppendMultisampleCommand();
        fixture.GetWindow().RunLong(QStringLiteral("Adding"),
                                    [&]
                                    {
                                        for (int row = 0; row < 150; ++row)
                                        {
                                            command.Execute({});
                                            std::this_thread::sleep_for(std::chrono::milliseconds(4));
                                            wasShown =
                                                wasShown || QApplication::activeModalWidget() != nullptr;
                                        }
                                    });
        QVERIFY(ticks > 10);
        QVERIFY(wasShown);
        QCOMPARE(fixture.GetViewModel().GetMultisamples().GetCount(), 150);
    }
};

VELMORA_DESKTOP_TEST(MainWindowTests);

} // namespace Velmora::Desktop::Testing

#include "MainWindowTests.moc"
