/*
 * Shows how well one sample's loop joins at its jump and offers the edits that improve it.
 * ShowSeam reads the sample image again and refills the score, the picture and the enabled state
 * of the buttons. FindLoops, SetChosenLoop and Crossfade run their work through Try, which reports
 * a refused edit and then calls ShowSeam. FindLoops leaves its candidates and the sample ids they
 * were searched for in members, and SetChosenLoop applies one of these, so a search has to come
 * first; Crossfade looks the ids up again for itself.
 */
#include "Dialogs/LoopSeamDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/DecodedSample.h"
#include "Tools/LoopSeam.h"
#include "ViewModels/LoopTools.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/TrimmedName.h"
#include "Views/SeamView.h"

namespace Velmora::Desktop
{
namespace
{

using Core::DataModels::SampleImage;
using Core::Tools::LoopSeam;
using Core::ViewModels::LoopTools;

// The value the length field opens with; it has to stay within the field's range of 0.1 to 1000
// ms, or setValue would clamp it.
constexpr double DefaultCrossfadeMilliseconds = 20.0;

// The accessible name is passed apart from the text because the text carries the & of its shortcut
// key. Auto-default is turned off since Qt turns it on for push buttons in a dialog: Enter in the
// length field could otherwise click one of these and start a search or an edit.
QPushButton* MakeButton(const QString& text, const QString& accessibleName, const QString& toolTip,
                        QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessibleName);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The dialog keeps a reference to the view model, which must outlive it, and the sample's id
// instead of its record. The widgets are made in the initializer list with the dialog as parent,
// so Qt deletes them with it. No search runs here: the candidate list stays empty until FindLoops.
LoopSeamDialog::LoopSeamDialog(Core::ViewModels::MainWindowViewModel& viewModel, int sampleId,
                               QWidget* parent)
    : QDialog(parent), viewModel(viewModel), sampleId(sampleId), view(new SeamView(this)),
      summary(new QLabel(this)), pairNote(new QLabel(this)),
      findButton(
          MakeButton(tr("&Find loop"), tr("Find loop"),
                     tr("Search loops whose seam is continuous, at whole periods of the fundamental when "
                        "the sound has one"),
                     this)),
      candidates(new QListWidget(this)),
      setButton(MakeButton(tr("&Set loop"), tr("Set the chosen loop"),
                           tr("Set the loop chosen in the list (both sides of a stereo pair)"), this)),
      crossfadeLength(new QDoubleSpinBox(this)),
      crossfadeButton(MakeButton(tr("&Crossfade"), tr("Crossfade the seam"),
                                 tr("Bake an equal-power crossfade across the seam into the data: the points "
                                    "before the loop's end fade into those before its start"),
                                 this))
{
    setWindowTitle(tr("Loop seam of sample %1").arg(sampleId));
    summary->setWordWrap(true);
    summary->setAccessibleName(tr("Seam"));
    pairNote->setWordWrap(true);
    pairNote->setAccessibleName(tr("Stereo pair"));
    candidates->setAccessibleName(tr("Loop candidates"));
    candidates->setToolTip(tr("The loops found, best first, with their seam (lower is better)"));
    candidates->setMinimumHeight(96);
    // Nothing is listed yet; from here on the currentRowChanged handler below decides, enabling
    // the button only while a row is current.
    setButton->setEnabled(false);
    crossfadeLength->setAccessibleName(tr("Crossfade length"));
    crossfadeLength->setSuffix(tr(" ms"));
    crossfadeLength->setDecimals(1);
    crossfadeLength->setRange(0.1, 1000.0);
    crossfadeLength->setValue(DefaultCrossfadeMilliseconds);
    auto* note = new QLabel(tr("The loop's sound across the jump (blue) over the sound's own continuation "
                               "(grey); lower seams are better, above %1 dB the loop may click.")
                                .arg(LoopSeam::DefaultClickDecibels, 0, 'f', 0),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(tr("Close"));
    // Close has the reject role in a button box, so its click arrives as rejected, not accepted.
    // Edits already made stay, as closing undoes nothing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(findButton, &QPushButton::clicked, this, &LoopSeamDialog::FindLoops);
    connect(setButton, &QPushButton::clicked, this, &LoopSeamDialog::SetChosenLoop);
    // Activating a row, by double click or Enter depending on the platform, sets that loop just as
    // the button does.
    connect(candidates, &QListWidget::itemActivated, this, &LoopSeamDialog::SetChosenLoop);
    connect(candidates, &QListWidget::currentRowChanged, this,
            [this](int row) { setButton->setEnabled(row >= 0); });
    connect(crossfadeButton, &QPushButton::clicked, this, &LoopSeamDialog::Crossfade);

    auto* tools = new QHBoxLayout;
    tools->addWidget(findButton);
    tools->addWidget(setButton);
    tools->addStretch(1);
    auto* lengthLabel = new QLabel(tr("Crossfade &length:"), this);
    // The buddy makes the label's shortcut key move the focus to the length field.
    lengthLabel->setBuddy(crossfadeLength);
    tools->addWidget(lengthLabel);
    tools->addWidget(crossfadeLength);
    tools->addWidget(crossfadeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(view, 1);
    layout->addWidget(note);
    layout->addLayout(tools);
    layout->addWidget(candidates);
    layout->addWidget(pairNote);
    layout->addWidget(buttons);
    // Comes last because it writes to the summary, the view and both edit buttons, and gives the
    // dialog its first content.
    ShowSeam();
}

QString LoopSeamDialog::GetSummary() const
{
    return summary->text();
}

// Everything is fetched again from the view model on each call, so the display follows whatever
// the last edit did to the image. Without a seam value, Find loop and Crossfade are disabled, the
// picture is emptied and the method returns before decoding any sound.
void LoopSeamDialog::ShowSeam()
{
    const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
    const SampleImage::Sample& record = *image.GetSamples().at(static_cast<std::size_t>(sampleId));
    const auto seam = LoopSeam::OfSample(image, sampleId);
    const QString name = QString::fromStdWString(Core::ViewModels::TrimName(record.GetName()));
    findButton->setEnabled(seam.has_value());
    crossfadeButton->setEnabled(seam.has_value());
    if (!seam)
    {
        view->SetSides({}, {});
        summary->setText(tr("%1 does not loop.").arg(name));
        return;
    }
    const std::vector<float> sound = Core::Tools::DecodedSample::Decode(image, sampleId);
    const std::size_t start = record.GetStartAddress();
    // Addresses count within the whole image while the decoded sound starts at 0, so the start is
    // subtracted. With start 1000, end 3000 and loop 1500 the offset is 500; a loop address of 200
    // is first raised to 1000 and gives 0, where a plain unsigned subtraction would wrap to a huge
    // index.
    const std::size_t loop =
        std::clamp<std::size_t>(record.GetLoopAddress(), start, record.GetEndAddress()) - start;
    // The jump goes from the last decoded point back to the loop offset; the sampling rate turns
    // the window's duration into points.
    auto around = LoopSeam::AroundJump(
        sound, loop, sound.size() - 1,
        LoopSeam::WindowPoints(Core::Tools::DecodedSample::SamplingRate(image, sampleId)));
    view->SetSides(std::move(around.played), std::move(around.own));
    // The comparison is strict: a seam exactly at the limit gets no warning. FindLoops judges its
    // best candidate by the same limit.
    summary->setText(*seam > LoopSeam::DefaultClickDecibels
                         ? tr("%1: loop seam %2 dB, which may click.").arg(name).arg(*seam, 0, 'f', 1)
                         : tr("%1: loop seam %2 dB.").arg(name).arg(*seam, 0, 'f', 1));
}

// Only a PresentationException is turned into a warning box; other exceptions pass through and
// skip the refresh. ShowSeam runs after a refusal as well as after a success, so the dialog shows
// the image as the edit left it.
template <class Edit> void LoopSeamDialog::Try(const QString& title, Edit&& edit)
{
    try
    {
        edit();
    }
    catch (const Tarvenel::ComponentModel::PresentationException& e)
    {
        QMessageBox::warning(this, title, QString::fromStdWString(e.GetMessage()));
    }
    ShowSeam();
}

void LoopSeamDialog::FindLoops()
{
    Try(tr("Find loop"),
        [this]
        {
            const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
            const LoopTools::Sides found = LoopTools::FindSides(image, sampleId, false);
            // Kept for SetChosenLoop, so that the loop goes to the same samples that were searched
            // together.
            sides = found.samples;
            pairNote->setText(
                sides.size() > 1
                    ? tr("Searched with %1, the other side of the pair, which gets the same loop; the loop "
                         "now "
                         "has a seam of %2 dB over both sides.")
                          .arg(QString::fromStdWString(LoopTools::Label(image, sides.back())))
                          .arg(LoopTools::GetCurrentSeam(image, sampleId, found.sounds), 0, 'f', 1)
                    : QString::fromStdWString(found.leftOut));
            // Candidates are offsets from the sample's start, but the list shows image addresses.
            // With start 1000, a candidate from 200 to 900 reads "Loop 1200 to 1900".
            const std::uint32_t start =
                image.GetSamples().at(static_cast<std::size_t>(sampleId))->GetStartAddress();
            const auto result = Core::Tools::LoopFinder::Find(
                found.sounds, LoopTools::MakeSearch(image, sampleId, found.sounds.front().size()));
            // The local found hides the member, hence this->. Rows are added in the same order as
            // this vector, so a row number is also its index; sorting the list alone would make
            // SetChosenLoop apply the wrong loop.
            this->found = result.candidates;
            candidates->clear();
            for (const auto& candidate : result.candidates)
            {
                candidates->addItem(tr("Loop %1 to %2, %3 points: seam %4 dB")
                                        .arg(start + candidate.loop)
                                        .arg(start + candidate.end)
                                        .arg(candidate.GetLength())
                                        .arg(candidate.decibels, 0, 'f', 1));
            }
            if (result.candidates.empty())
            {
                candidates->addItem(tr("No loop fits the sample after its attack."));
                // Without flags the message can be neither selected nor activated like a loop.
                candidates->item(0)->setFlags(Qt::NoItemFlags);
            }
            else if (result.candidates.front().decibels > LoopSeam::DefaultClickDecibels)
            {
                // Added on a new line when the note already tells about the pair, so that this
                // text is not lost.
                pairNote->setText(pairNote->text() +
                                  (pairNote->text().isEmpty() ? QString() : QStringLiteral("\n")) +
                                  tr("No seamless loop: Crossfade smooths the seam."));
            }
        });
}

// The row is checked against the candidates, not the list: after an empty search the list holds
// one message row, but found has size 0, so even row 0 is turned away.
void LoopSeamDialog::SetChosenLoop()
{
    const int row = candidates->currentRow();
    if (row < 0 || row >= static_cast<int>(found.size()))
    {
        return;
    }
    Try(tr("Set loop"),
        [this, row] { LoopTools::ApplyLoop(viewModel, sides, found[static_cast<std::size_t>(row)]); });
}

void LoopSeamDialog::Crossfade()
{
    Try(tr("Crossfade"),
        [this]
        {
            const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
            const LoopTools::Sides crossfaded = LoopTools::FindSides(image, sampleId, true);
            pairNote->setText(QString::fromStdWString(crossfaded.leftOut));
            // The length is turned into points once, and the same count serves the check for
            // shared data and the crossfade itself, so both speak of the same stretch.
            const std::size_t points =
                LoopTools::GetCrossfadePoints(image, crossfaded.samples, crossfadeLength->value());
            const auto shared = LoopTools::FindSharedData(image, crossfaded.samples, points);
            // A No leaves only the lambda: no data is crossfaded, and Try still refreshes the
            // seam.
            if (!shared.empty() && !AskOwnCopy(shared.front()))
            {
                return;
            }
            std::vector<int> separated;
            LoopTools::Crossfade(viewModel, crossfaded.samples, points, separated);
        });
}

bool LoopSeamDialog::AskOwnCopy(const LoopTools::SharedData& shared)
{
    const SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
    QString refusal = QString::fromStdWString(LoopTools::Describe(image, shared));
    // The description becomes the start of a sentence here, so its first letter is raised; the
    // text must not be empty.
    refusal[0] = refusal[0].toUpper();
    // Dismissing the question with Escape counts as No, so a copy is made only after a clear Yes.
    return QMessageBox::question(
               this, tr("Crossfade"),
               tr("%1. Give %2 its own copy of its data first (%3 bytes)?")
                   .arg(refusal, QString::fromStdWString(LoopTools::Label(image, shared.sampleId)))
                   .arg(LoopTools::GetOwnCopySize(image, shared.sampleId))) == QMessageBox::Yes;
}

} // namespace Velmora::Desktop
