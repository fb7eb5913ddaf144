#include "Tests/TestSupport.h"

#include <cmath>
#include <numbers>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include "DataModels/SampleImage.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::DataModels::SampleImage;

constexpr int PollMilliseconds = 10;
constexpr double PointsPerPeriod = 64.0;

} // namespace

// Returns the path of the copy.
QString CopyCorpusFile(const QString& name, const QString& folder, const QString& newName)
{
    const QString source = QStringLiteral(VELMORA_WAV_CORPUS_DIR "/") + name;
    const QString target = QDir(folder).filePath(newName.isEmpty() ? name : newName);
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
    {
        // Ends the whole run, not only the current test.
        qFatal("cannot copy %s", qPrintable(source));
    }
    return target;
}

void WritePair(const QString& folder, const std::vector<std::uint32_t>& sampleLengths,
               const std::vector<std::vector<int>>& multisampleSampleIds)
{
    SampleImage image;
    for (int s = 0; s < static_cast<int>(sampleLengths.size()); ++s)
    {
        const std::uint32_t length = sampleLengths[static_cast<std::size_t>(s)];
        std::vector<float> wave(length);
        for (std::uint32_t point = 0; point < length; ++point)
        {
            wave[point] =
                static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * point / PointsPerPeriod));
        }
        std::vector<std::uint8_t> data(length);
        image.EncodeSampleData(0, 0, wave.begin(), wave.end(), data.begin());
        // The addresses count from the sample's own data and the end is its last point: 1000
        // points end at 999. A length must be at least 1, as 0 - 1 would wrap around.
        const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, 0, length - 1, 0, 0, 0, 0, 0,
                                         0, 0, 0, 2 * length, L"Sample " + std::to_wstring(s));
        image.InsertSample(record, data.begin(), data.end(), s);
    }
    for (int m = 0; m < static_cast<int>(multisampleSampleIds.size()); ++m)
    {
        image.InsertMultisample(m);
        image.GetMultisamples()[static_cast<std::size_t>(m)]->SetName(L"Multisample " + std::to_wstring(m));
        const std::vector<int>& sampleIds = multisampleSampleIds[static_cast<std::size_t>(m)];
        for (int zone = 0; zone < static_cast<int>(sampleIds.size()); ++zone)
        {
            image.InsertIndex(m, zone);
            // All multisamples share one list of indices, so a zone is found from its
            // multisample's start: after a first multisample of two zones, zone 0 of the second is
            // at place 2. The zone must be inserted before it is looked up.
            const auto& index = image.GetIndices()[static_cast<std::size_t>(
                image.GetMultisamples()[static_cast<std::size_t>(m)]->GetStartIndex() + zone)];
            index->SetSampleId(sampleIds[static_cast<std::size_t>(zone)]);
            index->SetTopKey(60 + zone);
        }
    }
    QDir().mkpath(folder);
    image.Save(folder.toStdWString());
}

ModalAnswers::ModalAnswers()
{
    // The timer also fires in the event loop a modal dialog runs, which is how a dialog gets
    // answered while the code that opened it waits.
    timer.setInterval(PollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
    timer.start();
}

ModalAnswers::~ModalAnswers()
{
    timer.stop();
    // A dialog that never came is a failure. qFail records it without throwing, which a destructor
    // needs.
    if (!answers.empty())
    {
        QTest::qFail(qPrintable(QStringLiteral("%1 dialogs expected but never shown").arg(answers.size())),
                     __FILE__, __LINE__);
    }
}

ModalAnswers& ModalAnswers::Then(Answer answer)
{
    answers.push_back(std::move(answer));
    return *this;
}

// Hands the visible modal dialog to the next answer, at most one per tick. With no answers queued
// a dialog is left alone and stays open.
void ModalAnswers::Poll()
{
    QWidget* const dialog = QApplication::activeModalWidget();
    // A dialog already answered may still be up at the next tick and must not use up a second
    // answer. The QPointer turns null when that dialog is destroyed, so a later one at the same
    // address counts as new.
    if (!dialog || dialog == answered || answers.empty() || !dialog->isVisible())
    {
        return;
    }
    answered = dialog;
    if (const auto* box = qobject_cast<QMessageBox*>(dialog))
    {
        // Read before answering, which may close the box.
        messages.append(box->text());
    }
    // Taken off the queue before it runs: an answer that opens another dialog lets Poll run again
    // inside it, and that dialog must get the following answer.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    answer(*dialog);
}

ModalAnswers::Answer ModalAnswers::Click(QMessageBox::StandardButton button)
{
    return [button](QWidget& dialog)
    {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box || !box->button(button))
        {
            QTest::qFail("the dialog is not a message box with that button", __FILE__, __LINE__);
            // Closed all the same, so that the code waiting on the dialog returns and the test can
            // end.
            dialog.close();
            return;
        }
        box->button(button)->click();
    };
}

ModalAnswers::Answer ModalAnswers::ChooseFolder(const QString& folder)
{
    return [folder](QWidget& dialog)
    {
        auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
        if (!fileDialog)
        {
            QTest::qFail("the dialog is not a file dialog", __FILE__, __LINE__);
            dialog.close();
            return;
        }
        fileDialog->setDirectory(folder);
        // Accepted through the base, where accept is public; the file dialog still checks the choice.
        static_cast<QDialog*>(fileDialog)->accept();
    };
}

ModalAnswers::Answer ModalAnswers::Accept()
{
    return [](QWidget& dialog)
    {
        // A modal widget that is not a QDialog is left as it is, though its answer is used up.
        if (auto* modal = qobject_cast<QDialog*>(&dialog))
        {
            modal->accept();
        }
    };
}

ModalAnswers::Answer ModalAnswers::Reject()
{
    return [](QWidget& dialog)
    {
        if (auto* modal = qobject_cast<QDialog*>(&dialog))
        {
            modal->reject();
        }
    };
}

// The connections hold a plain pointer to this recorder, so it must outlive the last signal of the
// model.
ModelSignals::ModelSignals(QAbstractItemModel& model)
{
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last)
                     { seen.append(QStringLiteral("inserted %1-%2").arg(first).arg(last)); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last)
                     { seen.append(QStringLiteral("removed %1-%2").arg(first).arg(last)); });
    // Qt gives the destination as the row before the move that the rows land in front of: row 0
    // moved below row 1 reads "moved 0 to 2".
    QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                     [this](const QModelIndex&, int first, int, const QModelIndex&, int destination)
                     { seen.append(QStringLiteral("moved %1 to %2").arg(first).arg(destination)); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight)
                     {
                         seen.append(QStringLiteral("changed %1,%2-%3,%4")
                                         .arg(topLeft.row())
                                         .arg(topLeft.column())
                                         .arg(bottomRight.row())
                                         .arg(bottomRight.column()));
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset,
                     [this] { seen.append(QStringLiteral("reset")); });
}

// The view model is declared before the window, so it exists when the window is built on it.
WindowFixture::WindowFixture()
    : viewModel(Orbilex::Multimedia::AudioBackend::Virtual()), window(std::make_unique<MainWindow>(viewModel))
{
    // A fixed size, as tests point at pixels of the views.
    window->resize(1280, 860);
    window->show();
    // Shortcuts go to the focused widget of the active window.
    window->activateWindow();
    // Only a warning, so tests that need no keyboard focus still run where the window is not
    // activated.
    if (!QTest::qWaitForWindowActive(window.get()))
    {
        qWarning("the main window did not become active");
    }
}

WindowFixture::~WindowFixture()
{
    // The window goes first by hand; left to the member order, it would outlive the Dispose of the
    // view model it uses.
    window.reset();
    viewModel.Dispose();
}

} // namespace Velmora::Desktop::Testing
