#pragma once

#include <set>
#include <vector>

#include <QWidget>

namespace Velmora::Desktop
{

// Keys 0 to 127 as a strip of equal columns with the key zones of a multisample beneath: each zone's
// range as a bar, its original key marked, the selected zone highlighted, and a zone whose top key lies
// below the zone before it drawn as a warning at its top key. Pressing a key with the mouse asks for it to
// sound until the button is let go; dragging moves from key to key. Keys that sound, from any source, are
// drawn down.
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

    void SetKeyDown(int key, bool isDown);
    bool IsKeyDown(int key) const { return keysDown.contains(key); }

Q_SIGNALS:
    void keyPressed(int key);
    void keyReleased(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawKeys(QPainter& painter, double keysHeight) const;
    void DrawZones(QPainter& painter, double top, double height) const;

    std::vector<Zone> zones;
    std::set<int> keysDown;
    // The key the mouse holds down, -1 when it holds none.
    int mouseKey = -1;
};

} // namespace Velmora::Desktop
