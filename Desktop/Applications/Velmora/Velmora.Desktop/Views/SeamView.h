#pragma once

#include <vector>

#include <QPolygonF>
#include <QWidget>

namespace Velmora::Desktop
{

// A loop's seam as a picture: the sound that the loop plays across its jump (the points before the end, then
// those from the loop's start on) drawn over the sound's own continuation through the loop's start, with the
// jump marked in the middle. Where the two lines part, the seam is heard.
//
// Thread: the user-interface thread only.
class SeamView final : public QWidget
{
    Q_OBJECT

public:
    explicit SeamView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {560, 220}; }

    // Two equally long runs of values from −1 to 1, the jump between their halves (LoopSeam::AroundJump).
    void SetSides(std::vector<float> played, std::vector<float> own);
    // The run as drawn, one point per value, in widget coordinates.
    QPolygonF GetCurve(const std::vector<float>& values) const;
    const std::vector<float>& GetPlayed() const { return played; }
    const std::vector<float>& GetOwn() const { return own; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<float> played;
    std::vector<float> own;
};

} // namespace Velmora::Desktop
