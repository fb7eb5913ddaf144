#include <fstream>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/MultisampleViewModel.h"
#include "Windows/InstrumentMenu.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// What a screen reader says for the widget: the name it is given, else what its own accessible
// interface makes of it (a button's text).
QString SpokenName(QWidget& widget)
{
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A control is what takes input; a combo box or a spin box would otherwise be read by its value alone,
// so it needs a name of its own. The parts Qt builds into a composite control (a view's headers and
// scroll bars, a tab widget's bar, a tool bar's overflow button, a combo box's list) are read through
// their owner.
bool IsControl(const QWidget& widget)
{
    if (qobject_cast<const QHeaderView*>(&widget) || qobject_cast<const QTabBar*>(&widget) ||
        widget.objectName().startsWith(QLatin1String("qt_")) || widget.inherits("QTableCornerButton") ||
        widget.inherits("QToolBarExtension") || widget.inherits("QComboBoxListView"))
    {
        return false;
    }
    if (qobject_cast<const QScrollBar*>(&widget))
    {
        const QWidget* container = widget.parentWidget();
        return !(container && qobject_cast<const QAbstractScrollArea*>(container->parentWidget()));
    }
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QTabWidget*>(&widget) ||
           (widget.focusPolicy() != Qt::NoFocus && !qobject_cast<const QLabel*>(&widget) &&
            !qobject_cast<const QAbstractScrollArea*>(&widget));
}

// A button says its text; everything else needs the name it is given.
bool NeedsOwnName(const QWidget& widget)
{
    return !qobject_cast<const QAbstractButton*>(&widget);
}

// The controls of the window (and its child windows) that a screen reader cannot name, by class and
// parent.
QStringList FindNameless(QWidget& window)
{
    QStringList nameless;
    for (QWidget* widget : window.findChildren<QWidget*>())
    {
        // A line edit inside a spin box or a combo box speaks for its owner.
        if (!IsControl(*widget) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QComboBox*>(widget->parentWidget()))
        {
            continue;
        }
        const QString name = NeedsOwnName(*widget) ? widget->accessibleName() : SpokenName(*widget);
        if (name.trimmed().isEmpty())
        {
            nameless.append(
                QStringLiteral("%1 in %2")
                    .arg(QString::fromLatin1(widget->metaObject()->className()),
                         widget->parentWidget()
                             ? QString::fromLatin1(widget->parentWidget()->metaObject()->className())
                             : QStringLiteral("none")));
        }
    }
    return nameless;
}

} // namespace

class AccessibilityTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With every row kind selected, so that each tab of the editor has its fields.
    void EveryControlOfTheWindowHasAName()
    {
        QTemporaryDir folder;
        WritePair(folder.path(), {1000, 2000}, {{0, 1}});
        WindowFixture fixture;
        fixture.GetWindow().OpenFolder(folder.path());
        auto& viewModel = fixture.GetViewModel();
        viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        viewModel.GetMultisamples()[0]->SetSelectedIndex(viewModel.GetMultisamples()[0]->GetIndices()[0]);
        QCoreApplication::processEvents();
        const QStringList nameless = FindNameless(fixture.GetWindow());
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    }

    // The windows of the selected sample, each opened as the user does: the loop seam window from the Edit
    // menu, with its loop tools; and the preset chooser of an instrument import.
    void EveryControlOfTheSampleWindowsHasAName()
    {
        const struct
        {
            const char* window;
            std::function<void(WindowFixture&)> open;
        } cases[] = {
            {"filter", [](WindowFixture& fixture)
             { fixture.GetViewModel().GetShowEmphasisFilterImpulseResponseCommand().Execute({}); }},
            {"loop seam", [](WindowFixture& fixture)
             { fixture.GetWindow().findChild<QAction*>(QStringLiteral("loopSeamAction"))->trigger(); }},
            {"instrument presets",
             [](WindowFixture& fixture)
             {
                 QTemporaryDir files;
                 CopyCorpusFile(QStringLiteral("pywave-s16-mono-32000.wav"), files.path(),
                                QStringLiteral("a.wav"));
                 std::ofstream(files.filePath(QStringLiteral("a.sfz")).toStdString())
                     << "<region> sample=a.wav\n";
                 fixture.GetWindow().GetInstrumentMenu().ImportFrom(files.filePath(QStringLiteral("a.sfz")));
             }},
        };
        for (const auto& c : cases)
        {
            QTemporaryDir folder;
            WritePair(folder.path(), {1000}, {});
            WindowFixture fixture;
            fixture.GetWindow().OpenFolder(folder.path());
            auto& viewModel = fixture.GetViewModel();
            viewModel.SetSelectedSample(viewModel.GetSamples()[0]);
            QStringList nameless{QStringLiteral("no window came up")};
            ModalAnswers answers;
            answers.Then(
                [&nameless](QWidget& dialog)
                {
                    nameless = FindNameless(dialog);
                    static_cast<QDialog&>(dialog).reject();
                });
            c.open(fixture);
            QVERIFY2(nameless.isEmpty(), qPrintable(QString::fromLatin1(c.window) + QStringLiteral(": ") +
                                                    nameless.join(QStringLiteral(", "))));
        }
    }
};

VELMORA_DESKTOP_TEST(AccessibilityTests);

} // namespace Velmora::Desktop::Testing

#include "AccessibilityTests.moc"
