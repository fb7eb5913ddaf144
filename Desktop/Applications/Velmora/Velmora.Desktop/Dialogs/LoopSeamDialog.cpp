#include "Dialogs/LoopSeamDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Tools/DecodedSample.h"
#include "Tools/LoopSeam.h"
#include "ViewModels/TrimmedName.h"
#include "Views/SeamView.h"

namespace Velmora::Desktop
{

using Core::DataModels::SampleImage;
using Core::Tools::LoopSeam;

LoopSeamDialog::LoopSeamDialog(const SampleImage& image, int sampleId, QWidget* parent)
    : QDialog(parent), view(new SeamView(this)), summary(new QLabel(this))
{
    const SampleImage::Sample& record = *image.GetSamples().at(static_cast<std::size_t>(sampleId));
    setWindowTitle(tr("Loop seam of sample %1").arg(sampleId));
    const auto seam = LoopSeam::OfSample(image, sampleId);
    const QString name = QString::fromStdWString(Core::ViewModels::TrimName(record.GetName()));
    if (seam)
    {
        const std::vector<float> sound = Core::Tools::DecodedSample::Decode(image, sampleId);
        const std::size_t start = record.GetStartAddress();
        const std::size_t loop = std::clamp<std::size_t>(record.GetLoopAddress(), start, record.GetEndAddress()) - start;
        auto sides = LoopSeam::AroundJump(
            sound, loop, sound.size() - 1,
            LoopSeam::WindowPoints(Core::Tools::DecodedSample::SamplingRate(image, sampleId)));
        view->SetSides(std::move(sides.played), std::move(sides.own));
        summary->setText(*seam > LoopSeam::DefaultClickDecibels
                             ? tr("%1: loop seam %2 dB, which may click.").arg(name).arg(*seam, 0, 'f', 1)
                             : tr("%1: loop seam %2 dB.").arg(name).arg(*seam, 0, 'f', 1));
    }
    else
    {
        summary->setText(tr("%1 does not loop.").arg(name));
    }
    summary->setWordWrap(true);
    auto* note = new QLabel(tr("The loop's sound across the jump (blue) over the sound's own continuation "
                               "(grey); lower seams are better. velmora loop finds loops that do not click "
                               "and crossfades the seam."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(view, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

QString LoopSeamDialog::GetSummary() const
{
    return summary->text();
}

} // namespace Velmora::Desktop
