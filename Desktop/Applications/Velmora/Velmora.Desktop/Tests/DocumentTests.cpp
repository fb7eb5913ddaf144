#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Dialogs/ImportDialog.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/WaveformView.h"
#include "Windows/KeyZonePane.h"
#include "Windows/ListPane.h"
#include "Windows/MainWindow.h"
#include "Windows/MultisamplePane.h"
#include "Windows/SamplePane.h"
#include "Windows/WaveformPane.h"

namespace Velmora::Desktop::Testing
{
namespace
{

QAbstractItemModel& Rows(ListPane& list)
{
    return *list.GetView().model();
}

// The import window answered by checking the multisample at row and importing.
ModalAnswers::Answer ImportMultisample(int row, QStringList& dependentSamples)
{
    return [row, &dependentSamples](QWidget& widget)
    {
        auto* dialog = qobject_cast<ImportDialog*>(&widget);
        QVERIFY(dialog);
        QAbstractItemModel& multisamples = *dialog->GetMultisampleView().model();
        QVERIFY(multisamples.setData(multisamples.index(row, 0), Qt::Checked, Qt::CheckStateRole));
        const QAbstractItemModel& samples = *dialog->GetSampleView().model();
        for (int sample = 0; sample < samples.rowCount(); ++sample)
        {
            const QModelIndex index = samples.index(sample, 0);
            // A sample the checked multisample needs is checked and cannot be cleared.
            if (!(samples.flags(index) & Qt::ItemIsEnabled))
            {
                QCOMPARE(samples.data(index, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
                dependentSamples.append(samples.data(index, Qt::DisplayRole).toString());
            }
        }
        dialog->accept();
    };
}

ModalAnswers::Answer ChooseFileToSave(const QString& fileName)
{
    return [fileName](QWidget& widget)
    {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        QVERIFY(dialog);
        dialog->selectFile(fileName);
        static_cast<QDialog*>(dialog)->accept();
    };
}

} // namespace

class DocumentTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Opening another pair replaces every row; the selections go, and with them the waveform's sample.
    void OpeningAnotherPairReplacesTheRows()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        WritePair(first.path(), {100, 200, 300}, {{0, 1}, {2}});
        WritePair(second.path(), {400}, {{0}, {0}, {0}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        auto& viewModel = fixture.GetViewModel();
        window.OpenFolder(first.path());
        viewModel.SetSelectedMultisample(viewModel.GetMultisamples()[0]);
        viewModel.GetMultisamples()[0]->SetSelectedIndex(viewModel.GetMultisamples()[0]->GetIndices()[1]);
        viewModel.SetSelectedSample(viewModel.GetSamples()[2]);
        QVERIFY(window.GetWaveformPane().GetView().GetSample());
        window.OpenFolder(second.path());
        QCOMPARE(Rows(window.GetMultisamplePane().GetList()).rowCount(), 3);
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 1);
        QCOMPARE(Rows(window.GetKeyZonePane().GetList()).rowCount(), 0);
        QVERIFY(!window.GetWaveformPane().GetView().GetSample());
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(second.path())));
    }

    // A folder without a pair is refused with the library's message; the open pair stays.
    void AFailedOpenKeepsTheRows()
    {
        QTemporaryDir pair;
        QTemporaryDir empty;
        WritePair(pair.path(), {100, 200}, {{0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        ModalAnswers answers;
        answers.Then(ModalAnswers::Click(QMessageBox::Ok));
        window.OpenFolder(empty.path());
        QVERIFY(answers.GetMessages().front().contains(QStringLiteral("Result code: 0x")));
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 2);
        QVERIFY(window.windowTitle().contains(QDir::toNativeSeparators(pair.path())));
    }

    // The import window takes a multisample with the samples it plays, which come after the open ones.
    void ImportingTakesAMultisampleWithItsSamples()
    {
        QTemporaryDir open;
        QTemporaryDir other;
        WritePair(open.path(), {100}, {{0}});
        WritePair(other.path(), {200, 300, 400}, {{2}, {0, 1}});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(open.path());
        QStringList dependentSamples;
        ModalAnswers answers;
        answers.Then(ModalAnswers::ChooseFolder(other.path())).Then(ImportMultisample(1, dependentSamples));
        QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QCOMPARE(dependentSamples, (QStringList{"Sample 0", "Sample 1"}));
        QCOMPARE(Rows(window.GetMultisamplePane().GetList()).rowCount(), 2);
        QCOMPARE(Rows(window.GetSamplePane().GetList()).rowCount(), 3);
        QVERIFY(window.isWindowModified());
    }

    // Export writes the selected sample to the WAVE file chosen in the save dialog, which proposes its name.
    void ExportWritesTheChosenFile()
    {
        QTemporaryDir pair;
        WritePair(pair.path(), {1000}, {});
        WindowFixture fixture;
        MainWindow& window = fixture.GetWindow();
        window.OpenFolder(pair.path());
        fixture.GetViewModel().SetSelectedSample(fixture.GetViewModel().GetSamples()[0]);
        const QString target = QDir(pair.path()).filePath(QStringLiteral("exported.wav"));
        ModalAnswers answers;
        answers.Then(ChooseFileToSave(target));
        for (QAction* action : window.GetSamplePane().GetList().GetCommandActions())
        {
            if (action->text() == QStringLiteral("Export..."))
            {
                action->trigger();
            }
        }
        QCOMPARE(answers.GetUnusedCount(), std::size_t{0});
        QVERIFY(QFileInfo(target).size() > 1000);
        QVERIFY(!window.isWindowModified());
    }
};

VELMORA_DESKTOP_TEST(DocumentTests);

} // namespace Velmora::Desktop::Testing

#include "DocumentTests.moc"
