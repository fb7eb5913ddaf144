#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "Binding/FieldForm.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/NumberField.h"
#include "Windows/EditorPanel.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// One sample of 1000 points (start, loop and offsets at 0, end at 999) played by the two zones of a
// multisample, top keys C4 (60) and C#4 (61); the sample and the second zone are selected.
struct FieldFixture
{
    FieldFixture()
    {
        WritePair(folder.path(), {1000}, {{0, 0}});
        window.GetWindow().OpenFolder(folder.path());
        auto& viewModel = window.GetViewModel();
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        viewModel.SetSelectedIndex(viewModel.GetMultisamples()[0]->GetIndices()[1]);
        viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
    }

    NumberField& Field(EditorPanel::Tab tab, std::wstring_view property)
    {
        auto* field =
            qobject_cast<NumberField*>(window.GetWindow().GetEditorPanel().GetForm(tab).GetEditor(property));
        if (!field)
        {
            qFatal("no number field for the property");
        }
        return *field;
    }

    Core::ViewModels::SampleViewModel& Sample() { return *window.GetViewModel().GetSamples()[0]; }
    Core::ViewModels::IndexViewModel& Zone() { return *window.GetViewModel().GetSelectedIndex(); }

    QTemporaryDir folder;
    WindowFixture window;
};

// Types as a user does, every keystroke on its own, over the whole text.
void Type(NumberField& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
}

} // namespace

class NumberFieldTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each field gives its range beside it and in its tooltip.
    void TheRangeIsShownBesideTheFieldAndInItsTooltip()
    {
        FieldFixture fixture;
        NumberField& level = fixture.Field(EditorPanel::KeyZoneTab, L"Level");
        QCOMPARE(level.GetHint().text(), QStringLiteral("-128 to 127"));
        QCOMPARE(level.toolTip(), QStringLiteral("Level: -128 to 127"));
        QCOMPARE(fixture.Field(EditorPanel::KeyZoneTab, L"TopKey").GetHint().text(),
                 QStringLiteral("C-1 (0) to G9 (127)"));
        QCOMPARE(fixture.Field(EditorPanel::SampleTab, L"LoopTune").GetHint().text(),
                 QStringLiteral("-99 to 99"));
        QCOMPARE(fixture.Field(EditorPanel::SampleTab, L"EndAddress").GetHint().text(),
                 QStringLiteral("0 to 16777211"));
        // The bank the validation check allows, and the whole byte once the unknown fields are editable.
        NumberField& bank = fixture.Field(EditorPanel::KeyZoneTab, L"Bank");
        QCOMPARE(bank.GetHint().text(), QStringLiteral("only 2"));
        QCOMPARE(bank.toolTip(), QStringLiteral("Bank: only 2 while the validation check is on"));
        fixture.window.GetViewModel().SetAreUnknownFieldsEnabled(true);
        QCOMPARE(bank.GetHint().text(), QStringLiteral("0 to 255"));
        fixture.window.GetViewModel().SetAreUnknownFieldsEnabled(false);
    }

    // Every keystroke stays; a text that is no number, or one outside the range, is refused in the field
    // with the range and the reason, and neither Enter nor leaving the field sets it.
    void ARefusedTextStaysInTheFieldAndIsNotSet_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("too high") << "Level"
                                  << "9999"
                                  << "9999: above the highest value, 127. Level takes -128 to 127.";
        QTest::newRow("too low") << "LoopTune"
                                 << "-100"
                                 << "-100: below the lowest value, -99. Loop tune (cents) takes -99 to 99.";
        QTest::newRow("not whole") << "Level"
                                   << "2.5"
                                   << "2.5: not a whole number. Level takes -128 to 127.";
        QTest::newRow("not a number") << "Pitch"
                                      << "12a"
                                      << "12a: not a number. Pitch takes -32768 to 32767.";
        QTest::newRow("no key") << "TopKey"
                                << "H4"
                                << "H4: not a key (a note name such as C4, or a number). Top key takes "
                                   "C-1 (0) to G9 (127).";
        QTest::newRow("empty") << "Level"
                               << ""
                               << ": empty. Level takes -128 to 127.";
    }

    void ARefusedTextStaysInTheFieldAndIsNotSet()
    {
        QFETCH(QString, property);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        FieldFixture fixture;
        const EditorPanel::Tab tab =
            property == QStringLiteral("LoopTune") ? EditorPanel::SampleTab : EditorPanel::KeyZoneTab;
        NumberField& field = fixture.Field(tab, property.toStdWString());
        const QString shown = field.text();
        Type(field, typed);
        if (!typed.isEmpty())
        {
            QCOMPARE(field.text(), typed);
        }
        else
        {
            QTest::keyClick(&field, Qt::Key_Backspace);
        }
        QCOMPARE(field.GetState(), NumberField::State::Refused);
        QCOMPARE(field.GetProblem(), problem);
        QCOMPARE(field.GetMessage().text(), problem);
        QVERIFY(!field.GetMessage().isHidden());
        QCOMPARE(field.accessibleDescription(), problem);
        QTest::keyClick(&field, Qt::Key_Return);
        field.clearFocus();
        QCOMPARE(field.GetState(), NumberField::State::Refused);
        QVERIFY(!fixture.window.GetViewModel().IsModified());
        // Escape puts back what the row holds.
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Escape);
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.GetState(), NumberField::State::Shown);
        QVERIFY(field.GetMessage().isHidden());
    }

    // While playback is on, Escape is also Stop's key; in a field holding an edit it puts the field back.
    void EscapeReachesAnEditedFieldBeforeTheStopShortcut()
    {
        FieldFixture fixture;
        fixture.window.GetViewModel().SetIsSamplePlaybackEnabled(true);
        NumberField& level = fixture.Field(EditorPanel::KeyZoneTab, L"Level");
        Type(level, QStringLiteral("9999"));
        QTest::keyClick(&level, Qt::Key_Escape);
        QCOMPARE(level.text(), QStringLiteral("0"));
        fixture.window.GetViewModel().SetIsSamplePlaybackEnabled(false);
    }

    // A value the field takes reaches the row on Enter or when the field is left, keys by name or number.
    void AnAcceptedValueIsSetOnEnterOrWhenLeft()
    {
        FieldFixture fixture;
        NumberField& level = fixture.Field(EditorPanel::KeyZoneTab, L"Level");
        Type(level, QStringLiteral("-20"));
        QCOMPARE(level.GetState(), NumberField::State::Shown);
        QTest::keyClick(&level, Qt::Key_Return);
        QCOMPARE(fixture.Zone().GetLevel(), -20);
        NumberField& topKey = fixture.Field(EditorPanel::KeyZoneTab, L"TopKey");
        Type(topKey, QStringLiteral("f#5"));
        level.setFocus();
        QCOMPARE(fixture.Zone().GetTopKey(), 78);
        QCOMPARE(topKey.text(), QStringLiteral("F#5 (78)"));
        // Up and Down step and set at once.
        QTest::keyClick(&level, Qt::Key_Up);
        QCOMPARE(fixture.Zone().GetLevel(), -19);
        QCOMPARE(level.text(), QStringLiteral("-19"));
    }

    // A value the row would store otherwise says so as it is typed and is stored only by Enter: a start
    // past the end (which would make the sample one point long), and a coefficient between the record's
    // steps.
    void AnAdjustedValueSaysSoBeforeItIsStored()
    {
        FieldFixture fixture;
        fixture.Sample().SetEndAddress(600);
        NumberField& start = fixture.Field(EditorPanel::SampleTab, L"StartAddress");
        Type(start, QStringLiteral("700"));
        QCOMPARE(start.GetState(), NumberField::State::Adjusted);
        QCOMPARE(
            start.GetProblem(),
            QStringLiteral("700 would be stored as 600: the start cannot pass End 600; moves Loop, Offset1, "
                           "Offset2, Offset3, Offset4, Offset5, Offset6, Offset7, Offset8 to 600 with it. "
                           "Enter stores it; Escape puts back 0."));
        start.clearFocus();
        QCOMPARE(fixture.Sample().GetStartAddress(), 0u);
        start.setFocus();
        QTest::keyClick(&start, Qt::Key_Return);
        QCOMPARE(fixture.Sample().GetStartAddress(), 600u);
        QCOMPARE(start.text(), QStringLiteral("600"));
        QCOMPARE(start.GetState(), NumberField::State::Shown);

        NumberField& coefficient = fixture.Field(EditorPanel::SampleTab, L"FilterCoefficient1");
        Type(coefficient, QStringLiteral("0.5"));
        QCOMPARE(coefficient.GetState(), NumberField::State::Shown);
        Type(coefficient, QStringLiteral("0.1"));
        QCOMPARE(coefficient.GetState(), NumberField::State::Adjusted);
        QCOMPARE(coefficient.GetProblem(),
                 QStringLiteral("0.1 would be stored as 0.099976: the record keeps a coefficient in steps of "
                                "1/16384. Enter stores it; Escape puts back 0.000000."));
        QTest::keyClick(&coefficient, Qt::Key_Return);
        QCOMPARE(coefficient.text(), QStringLiteral("0.099976"));
    }

    // A top key that breaks the rise from zone to zone, which a save refuses, names the zone it meets and is
    // stored only by Enter.
    void ATopKeyOutOfOrderNamesTheZoneItMeets()
    {
        FieldFixture fixture;
        NumberField& topKey = fixture.Field(EditorPanel::KeyZoneTab, L"TopKey");
        Type(topKey, QStringLiteral("C4"));
        QCOMPARE(topKey.GetState(), NumberField::State::Adjusted);
        QCOMPARE(
            topKey.GetProblem(),
            QStringLiteral("C4: it does not lie above zone 0's TopKey 60 (C4), and a pair whose top keys do "
                           "not rise from zone to zone is not saved. Enter stores it; Escape puts back "
                           "C#4 (61)."));
        topKey.clearFocus();
        QCOMPARE(fixture.Zone().GetTopKey(), 61);
        topKey.setFocus();
        QTest::keyClick(&topKey, Qt::Key_Return);
        QCOMPARE(fixture.Zone().GetTopKey(), 60);
    }
};

VELMORA_DESKTOP_TEST(NumberFieldTests);

} // namespace Velmora::Desktop::Testing

#include "NumberFieldTests.moc"
