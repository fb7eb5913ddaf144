/*
 * Cuts a pair's sample image short, opens the pair and follows the repair from the bar to the
 * save. The same Save action is triggered twice, first answered with Cancel and then with Save.
 * The hash of the damaged files, the window's modified mark and the bar's visibility together show
 * whether a save took place.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/RepairsBar.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// Expected both in the bar and in the save question. The first number is the size the test cuts
// the file to, so the two must change together.
const QString CutSampleImage = QStringLiteral(
    "\"SAMPLE.IMG\" holds 1000000 bytes instead of 16777216; the sample data it lacks reads as silence.");

// Feeds both files into one digest in a fixed order, so a changed byte in either shows. A file
// that cannot be opened gives an empty array.
QByteArray PairHash(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly))
        {
            return {};
        }
        hash.addData(file.readAll());
    }
    return hash.result();
}

// The question before a save over the repaired pair, answered with button; Cancel must be its default.
ModalAnswers::Answer AnswerRepairedSave(QMessageBox::StandardButton button)
{
    // Captures button by value because the answer runs later, when the dialog is up.
    return [button](QWidget& dialog)
    {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QCOMPARE(box->button(QMessageBox::Save)->text(), QStringLiteral("Save Over It"));
        box->button(button)->click();
    };
}

} // namespace

class RepairsTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bar names the repair while the pair is open; Save over it asks, Cancel writes nothing, Save Over It
    // writes the whole pair and the bar goes.
    void ARepairedPairIsShownAndSavedOverOnlyOnConfirmation()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {100, 200}, {{0, 1}});
        QFile(QDir(pair.path()).filePath(QStringLiteral("SAMPLE.IMG"))).resize(1'000'000);
        // Taken after the cut and before the pair is opened, so the later comparison covers the
        // opening as well as the declined save.
        const QByteArray damaged = PairHash(pair.path());
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        QVERIFY(window.GetRepairsBar().isHidden());
        window.OpenFolder(pair.path());
        QVERIFY(!window.GetRepairsBar().isHidden());
        QVERIFY(window.GetRepairsBar().GetText().contains(CutSampleImage));
        // Gives the window an unsaved edit, which Cancel must keep and the confirmed save must
        // clear.
        fixture.GetViewModel().GetSamples()[0]->SetName(L"Edited");
        QAction* save = nullptr;
        for (QAction* action : window.GetFileMenu().actions())
        {
            if (action->shortcut() == QKeySequence(QKeySequence::Save))
            {
                save = action;
            }
        }
        QVERIFY(save);

        // Save writes into the pair's own folder, so the question about the repairs is the only one.
        ModalAnswers declined;
        declined.Then(AnswerRepairedSave(QMessageBox::Cancel));
        save->trigger();
        QCOMPARE(declined.GetUnusedCount(), std::size_t{0});
        QVERIFY(declined.GetMessages().front().contains(QDir::toNativeSeparators(pair.path())));
        QVERIFY(declined.GetMessages().front().contains(CutSampleImage));
        QCOMPARE(PairHash(pair.path()), damaged);
        QVERIFY(window.isWindowModified());
        QVERIFY(!window.GetRepairsBar().isHidden());

        // Declining does not settle the question: the next save asks it again.
        ModalAnswers confirmed;
        confirmed.Then(AnswerRepairedSave(QMessageBox::Save));
        save->trigger();
        QCOMPARE(confirmed.GetUnusedCount(), std::size_t{0});
        // The save fills the file up again: 1000000 bytes were left, so 15777216 are added to
        // reach 16777216.
        QCOMPARE(QFile(QDir(pair.path()).filePath(QStringLiteral("SAMPLE.IMG"))).size(), qint64{16'777'216});
        QVERIFY(!window.isWindowModified());
        QVERIFY(window.GetRepairsBar().isHidden());
    }
};

VELMORA_DESKTOP_TEST(RepairsTests);

} // namespace Velmora::Desktop::Testing

#include "RepairsTests.moc"
