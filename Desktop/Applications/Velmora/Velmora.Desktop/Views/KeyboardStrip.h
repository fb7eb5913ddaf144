#pragma once

#include <vector>

#include <QWidget>

namespace Velmora::Desktop
{

// Keys 0 to 127 as a strip of equal columns with the key zones of a multisample beneath: each zone's
// range as a bar, its original key marked, the selected zone highlighted, and a zone whose top key lies
// below the zone before it drawn as a warning at its top key. A click on a key asks for the zone that
// plays it.
class KeyboardStrip final : public QWidget
{
    Q_OBJECT

public:
    struct Zone
    {
        int lowKey;
        int topKey;
        int originalKey;
        bool isSelected;
    };

    static constexpr int KeyCount = 128;

    explicit KeyboardStrip(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {640, 64}; }
    QSize minimumSizeHint() const override { return {256, 56}; }

    void SetZones(std::vector<Zone> zones);
    const std::vector<Zone>& GetZones() const { return zones; }

    // The key under x, clamped to 0 to 127.
    int KeyAt(double x) const;
    double KeyLeft(int key) const;

Q_SIGNALS:
    void keyClicked(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawKeys(QPainter& painter, double keysHeight) const;
    void DrawZones(QPainter& painter, double top, double height) const;

    std::vector<Zone> zones;
};

} // namespace Velmora::Desktop
