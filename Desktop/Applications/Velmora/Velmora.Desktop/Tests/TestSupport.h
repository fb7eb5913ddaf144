#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "ViewModels/MainWindowViewModel.h"

class QFileDialog;

namespace Velmora::Desktop
{
class MainWindow;
}

namespace Velmora::Desktop::Testing
{

// A corpus WAVE file copied into folder under newName (its own name when empty), where the test may change or
// remove it.
QString CopyCorpusFile(const QString& name, const QString& folder, const QString& newName = {});

// Writes a pair into folder: one sample per length, named "Sample k", holding a sine of 64 points per
// period, then one multisample per entry, named "Multisample m", whose zones play the listed samples with
// top keys 60, 61 and so on.
void WritePair(const QString& folder, const std::vector<std::uint32_t>& sampleLengths,
               const std::vector<std::vector<int>>& multisampleSampleIds);

// Answers the modal dialogs that come up, in order, as a user would: each new one is handed to the next
// answer. Answers left at the end fail the test.
class ModalAnswers
{
public:
    using Answer = std::function<void(QWidget& dialog)>;

    ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;
    ~ModalAnswers();

    ModalAnswers& Then(Answer answer);
    std::size_t GetUnusedCount() const { return answers.size(); }
    // What the message boxes that were answered said.
    const QStringList& GetMessages() const { return messages; }

    // Common answers.
    static Answer Click(QMessageBox::StandardButton button);
    static Answer ChooseFolder(const QString& folder);
    static Answer Accept();
    static Answer Reject();

private:
    void Poll();

    QTimer timer;
    std::deque<Answer> answers;
    QPointer<QWidget> answered;
    QStringList messages;
};

// Records the row signals of a model, in order, as text ("inserted 3-3", "moved 0 to 2", "changed 1,0-1,1",
// "reset").
class ModelSignals
{
public:
    explicit ModelSignals(QAbstractItemModel& model);

    QStringList Take() { return std::exchange(seen, {}); }

private:
    QStringList seen;
};

// The main window over its own view model, disposed in the order the program uses.
class WindowFixture
{
public:
    WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    ~WindowFixture();

    Core::ViewModels::MainWindowViewModel& GetViewModel() { return viewModel; }
    MainWindow& GetWindow() { return *window; }

private:
    Core::ViewModels::MainWindowViewModel viewModel;
    std::unique_ptr<MainWindow> window;
};

} // namespace Velmora::Desktop::Testing
