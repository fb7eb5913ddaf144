#pragma once

#include <QDialog>

#include "DataModels/SampleImage.h"

class QLabel;

namespace Velmora::Desktop
{

class SeamView;

// The seam of one sample's loop: its score in dB (LoopSeam) and a picture of the 5 ms either side of the jump,
// the sound the loop plays over the sound's own continuation. velmora loop finds better loops and crossfades
// the seam.
class LoopSeamDialog final : public QDialog
{
    Q_OBJECT

public:
    LoopSeamDialog(const Core::DataModels::SampleImage& image, int sampleId, QWidget* parent = nullptr);

    SeamView& GetView() { return *view; }
    QString GetSummary() const;

private:
    SeamView* view;
    QLabel* summary;
};

} // namespace Velmora::Desktop
