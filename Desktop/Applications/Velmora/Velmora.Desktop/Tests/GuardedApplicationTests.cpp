#include <QAction>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DataModels/SampleImage.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Tools/NoteName.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/GuardedApplication.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::DataModels::SampleImage;

// Names a key as the key-zone list did when a zone past G9 ended the program: the library refuses the key
// with an out-of-range error, here from inside a paint.
class KeyNameWidget final : public QWidget
{
public:
    explicit KeyNameWidget(int key) : key(key) { resize(120, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(rect(), QString::fromStdWString(Core::Tools::NoteName::Format(key)));
    }

private:
    int key;
};

QAction& ListCommand(ListPane& list, const QString& text)
{
    for (QAction* action : list.GetCommandActions())
    {
        if (action->text() == text)
        {
            return *action;
        }
    }
    qFatal("no such list command");
}

QString Cell(const QTableView& view, int row, int column)
{
    return view.model()->data(view.model()->index(row, column), Qt::DisplayRole).toString();
}

// A pair whose multisample plays samples 0 and 1, the second zone reaching lastTopKey.
void WritePairReaching(const QString& folder, int lastTopKey)
{
    WritePair(folder, {100, 200}, {{0, 1}});
    SampleImage image;
    image.Load(folder.toStdWString());
    image.GetIndices()[1]->SetTopKey(lastTopKey);
    image.Save(folder.toStdWString());
}

} // namespace

class GuardedApplicationTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An error that leaves a paint is shown once, naming what failed, and the program and the unsaved edit
    // stay; the repaints that fail the same way after it ask nothing more.
    void AnErrorInAnEventHandlerIsShownAndTheWorkStays()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {100}, {{0}});
        WindowFixture fixture;
        fixture.GetWindow().OpenFolder(pair.path());
        fixture.GetViewModel().GetSamples()[0]->SetName(L"Unsaved");
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        KeyNameWidget failing(Core::Tools::NoteName::HighestKey + 1);
        failing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&failing));
        QTRY_COMPARE(answers.GetUnusedCount(), std::size_t{0});
        failing.repaint();
        failing.repaint();
        QTest::qWait(50);

        QCOMPARE(answers.GetMessages().size(), 1);
        const QString message = answers.GetMessages().front();
        QVERIFY2(message.startsWith(QStringLiteral("Drawing the QWidget failed: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Result code: 0x")), qPrintable(message));
        QVERIFY(fixture.GetWindow().isVisible());
        QVERIFY(fixture.GetViewModel().IsModified());
        QCOMPARE(fixture.GetViewModel().GetSamples()[0]->GetName(), std::wstring(L"Unsaved"));
    }

    // After a zone that reaches G9 no key is left: Add says which zone and changes nothing; once the zone
    // ends lower, Add gives the new zone the key above it.
    void AddAfterAZoneReachingTheHighestKeyIsRefusedNamingIt()
    {
        QTemporaryDir pair;
        WritePairReaching(pair.path(), Core::Tools::NoteName::HighestKey);
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        auto& viewModel = fixture.GetViewModel();
        window.OpenFolder(pair.path());
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        ListPane& zones = window.GetKeyZonePane().GetList();
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        ListCommand(zones, QStringLiteral("Add")).trigger();

        QCOMPARE(answers.GetMessages(),
                 QStringList{"Zone 1 of Multisample 0 already reaches G9; lower its top key or use Insert"});
        QCOMPARE(zones.GetView().model()->rowCount(), 2);
        QVERIFY(!viewModel.IsModified());
        QVERIFY(window.isVisible());

        viewModel.GetMultisamples()[0]->GetIndices()[1]->SetTopKey(Core::Tools::NoteName::HighestKey - 1);
        ListCommand(zones, QStringLiteral("Add")).trigger();
        QCOMPARE(zones.GetView().model()->rowCount(), 3);
        QCOMPARE(Cell(zones.GetView(), 2, 1), QStringLiteral("G9 (127)"));
    }

    // Earlier versions stored such a zone with key 128: the list shows the number, and drawing it fails
    // nothing.
    void AZoneStoredPastTheHighestKeyShowsItsNumber()
    {
        QTemporaryDir pair;
        WritePairReaching(pair.path(), Core::Tools::NoteName::HighestKey);
        {
            SampleImage image;
            image.Load(pair.path().toStdWString());
            image.InsertIndex(0, 2);
            image.Save(pair.path().toStdWString());
        }
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.show();
        window.OpenFolder(pair.path());
        fixture.GetViewModel().SetSelectedMultisample(fixture.GetViewModel().GetMultisamples()[0]);
        ModalAnswers answers;
        window.grab();
        QCoreApplication::processEvents();

        const QTableView& zones = window.GetKeyZonePane().GetList().GetView();
        QCOMPARE(Cell(zones, 2, 1), QStringLiteral("128"));
        QVERIFY(answers.GetMessages().isEmpty());
    }
};

VELMORA_DESKTOP_TEST(GuardedApplicationTests);

} // namespace Velmora::Desktop::Testing

#include "GuardedApplicationTests.moc"
