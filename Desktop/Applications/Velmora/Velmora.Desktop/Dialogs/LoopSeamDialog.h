#pragma once

#include <vector>

#include <QDialog>

#include "Tools/LoopFinder.h"
#include "ViewModels/LoopTools.h"

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class SeamView;

// The seam of one sample's loop: its score in dB (LoopSeam) and a picture of the 5 ms either side of the
// jump, the sound the loop plays over the sound's own continuation, with the loop tools: Find loop lists the
// loops whose seams are the least audible and sets the one chosen, Crossfade bakes a crossfade across the
// seam into the data. A NAME-L and NAME-R pair keeps one loop; each change is one step of Undo.
class LoopSeamDialog final : public QDialog
{
    Q_OBJECT

public:
    LoopSeamDialog(Core::ViewModels::MainWindowViewModel& viewModel, int sampleId, QWidget* parent = nullptr);

    SeamView& GetView() { return *view; }
    QString GetSummary() const;
    QListWidget& GetCandidates() { return *candidates; }
    // Lists the best loops, as the Find loop button does.
    void FindLoops();

private:
    void ShowSeam();
    void SetChosenLoop();
    void Crossfade();
    // Crossfading data that other samples play too needs the sample's own copy of it, if the user agrees.
    bool AskOwnCopy(const Core::ViewModels::LoopTools::SharedData& shared);
    // Runs an edit, showing what refuses it.
    template <class Edit> void Try(const QString& title, Edit&& edit);

    Core::ViewModels::MainWindowViewModel& viewModel;
    int sampleId;
    std::vector<int> sides;
    std::vector<Core::Tools::LoopFinder::Candidate> found;
    SeamView* view;
    QLabel* summary;
    QLabel* pairNote;
    QPushButton* findButton;
    QListWidget* candidates;
    QPushButton* setButton;
    QDoubleSpinBox* crossfadeLength;
    QPushButton* crossfadeButton;
};

} // namespace Velmora::Desktop
