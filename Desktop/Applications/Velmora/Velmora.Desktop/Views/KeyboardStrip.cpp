/*
 * Draws the keys and zone bars on one shared column grid and turns mouse presses into key signals.
 * KeyLeft and KeyAt convert between keys and x positions, so painting and hit testing follow the
 * same columns. The mouse handlers only emit keyPressed and keyReleased; a key is drawn down once
 * SetKeyDown is called for it. mouseKey pairs the signals, so that a held key is released before
 * the next one is pressed.
 */
#include "Views/KeyboardStrip.h"

#include <algorithm>
#include <utility>

#include <QMouseEvent>
#include <QPainter>

#include "Tools/NoteName.h"

namespace Velmora::Desktop
{
namespace
{

constexpr double KeysShare = 0.6;
constexpr double BlackKeyShare = 0.55;
constexpr int KeysPerOctave = 12;

bool IsBlackKey(int key)
{
    // Key 0 is a C, so the remainder is the semitone above C: key 61 gives 1, a black key.
    switch (key % KeysPerOctave)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

const QColor ZoneColors[2] = {QColor(0x3d, 0x8b, 0xd4), QColor(0x5c, 0xb8, 0x8a)};
const QColor SelectedZoneColor(0xff, 0xb3, 0x00);
const QColor FaultColor(0xe5, 0x39, 0x35);
const QColor KeyDownColor(0x3d, 0x8b, 0xd4);

} // namespace

KeyboardStrip::KeyboardStrip(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(tr("Key zones over keys 0 to 127; press a key to hear it and select the zone that plays it"));
}

void KeyboardStrip::SetZones(std::vector<Zone> newZones)
{
    zones = std::move(newZones);
    update();
}

void KeyboardStrip::SetKeyDown(int key, bool isDown)
{
    // Repaints only when the set really changes. The set does not count presses, so a key pressed
    // twice is up again after one release.
    if (isDown ? keysDown.insert(key).second : keysDown.erase(key) > 0)
    {
        update();
    }
}

double KeyboardStrip::KeyLeft(int key) const
{
    // Key 128 is a valid argument and gives the right edge of the strip, which the callers use for
    // the end of key 127.
    return static_cast<double>(key) * width() / KeyCount;
}

int KeyboardStrip::KeyAt(double x) const
{
    // At a width of 640 each column is 5 wide, so x = 302 gives 60.4 and key 60. The clamp matters
    // while dragging, when x can lie outside the strip, and max guards against a width of zero.
    return std::clamp(static_cast<int>(x * KeyCount / std::max(1, width())), 0, KeyCount - 1);
}

void KeyboardStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double keysHeight = height() * KeysShare;
    DrawKeys(painter, keysHeight);
    // At a height of 64 the keys take 38.4 and the bars start at 40.4, leaving a gap of 2 below
    // the keys.
    DrawZones(painter, keysHeight + 2, height() - keysHeight - 2);
}

void KeyboardStrip::DrawKeys(QPainter& painter, double keysHeight) const
{
    // Black keys cover the upper part of their column, as on a keyboard; every column keeps its width so
    // that a zone's bar lines up with its keys.
    const double blackHeight = keysHeight * BlackKeyShare;
    painter.fillRect(QRectF(0, 0, width(), keysHeight), QColor(0xf4, 0xf4, 0xf4));
    painter.setPen(QColor(0x90, 0x90, 0x90));
    for (int key = 0; key < KeyCount; ++key)
    {
        const double left = KeyLeft(key);
        const double keyWidth = KeyLeft(key + 1) - left;
        // A white key is coloured only below the black keys, in its own column.
        if (IsKeyDown(key))
        {
            painter.fillRect(QRectF(left, IsBlackKey(key) ? 0 : blackHeight, keyWidth,
                                    IsBlackKey(key) ? blackHeight : keysHeight - blackHeight),
                             KeyDownColor);
        }
        if (IsBlackKey(key))
        {
            // Beneath a black key the two white keys beside it meet.
            const double centre = (left + KeyLeft(key + 1)) / 2;
            painter.fillRect(QRectF(left, 0, keyWidth, blackHeight),
                             IsKeyDown(key) ? KeyDownColor : QColor(0x20, 0x20, 0x20));
            painter.drawLine(QPointF(centre, blackHeight), QPointF(centre, keysHeight));
            continue;
        }
        // Only neighbouring white keys, such as 4 and 5 or 11 and 12, need a full-height line; the
        // others meet beneath the black key between them.
        if (key > 0 && !IsBlackKey(key - 1))
        {
            painter.drawLine(QPointF(left, 0), QPointF(left, keysHeight));
        }
    }
    painter.setPen(Qt::black);
    // Names every second octave, at keys 0, 24, 48 and so on, since a label needs the width of
    // about six columns.
    for (int key = 0; key < KeyCount; key += 2 * KeysPerOctave)
    {
        painter.drawText(QRectF(KeyLeft(key) + 1, blackHeight, 6 * KeyLeft(1), keysHeight - blackHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdWString(Core::Tools::NoteName::Format(key)));
    }
    painter.drawLine(QPointF(0, keysHeight), QPointF(width(), keysHeight));
}

void KeyboardStrip::DrawZones(QPainter& painter, double top, double height) const
{
    for (std::size_t zone = 0; zone < zones.size(); ++zone)
    {
        const Zone& current = zones[zone];
        // Tested first because such a zone has no bar to draw: low key 60 with top key 50 would
        // give a negative width. The warning replaces the selection colour and the original key
        // mark as well.
        if (current.topKey < current.lowKey)
        {
            painter.fillRect(QRectF(KeyLeft(current.topKey), top, KeyLeft(1), height), FaultColor);
            continue;
        }
        const QRectF bar(KeyLeft(current.lowKey), top, KeyLeft(current.topKey + 1) - KeyLeft(current.lowKey),
                         height);
        // Half a pixel off each side leaves a thin gap between adjoining bars, and the alternating
        // colours tell them apart.
        painter.fillRect(bar.adjusted(0.5, 0, -0.5, 0),
                         current.isSelected ? SelectedZoneColor : ZoneColors[zone % 2]);
        // The mark is placed on the whole strip, not within the bar, so an original key outside
        // its zone's range is still shown.
        if (current.originalKey >= 0 && current.originalKey < KeyCount)
        {
            painter.setPen(QPen(Qt::black, 2.0));
            const double x = (KeyLeft(current.originalKey) + KeyLeft(current.originalKey + 1)) / 2;
            painter.drawLine(QPointF(x, top), QPointF(x, top + height));
        }
    }
}

void KeyboardStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseKey < 0)
    {
        mouseKey = KeyAt(event->position().x());
        Q_EMIT keyPressed(mouseKey);
    }
}

void KeyboardStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int key = KeyAt(event->position().x());
    if (mouseKey >= 0 && key != mouseKey)
    {
        // mouseKey already holds the new key when the release is signalled, so a handler that runs
        // during the signal finds the state up to date.
        Q_EMIT keyReleased(std::exchange(mouseKey, key));
        Q_EMIT keyPressed(key);
    }
}

void KeyboardStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseKey >= 0)
    {
        Q_EMIT keyReleased(std::exchange(mouseKey, -1));
    }
}

} // namespace Velmora::Desktop
