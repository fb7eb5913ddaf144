#pragma once

#include <map>
#include <optional>

#include <QObject>
#include <QString>

class QWidget;

namespace Velmora::Desktop
{

class KeyPlayer;

// The computer keyboard as a piano while the window has the focus: the row from Z to / plays from the
// lowest key (S, D, G, H, J, L and ; are the black keys), the row from Q to P from an octave above it (2, 3,
// 5, 6, 7, 9 and 0 the black keys); minus and equals move both rows an octave down and up. A key sounds until
// it is let go; its auto-repeat is ignored. While a text field has the focus, or a key is pressed with Ctrl,
// Alt or Meta, the keys type as usual.
//
// Thread: the user-interface thread only. Lifecycle: filters the application's events for the window.
class ComputerKeyboard final : public QObject
{
    Q_OBJECT

public:
    // The octave of the lower row's first key, as note names count: C-1 (0) to C7 (96), so that every key
    // of both rows stays within 0 to 127. Minus and equals (or plus) move it down and up.
    static constexpr int LowestOctave = -1;
    static constexpr int HighestOctave = 7;
    static constexpr int DefaultOctave = 3;

    ComputerKeyboard(QWidget& window, KeyPlayer& player, QObject* parent = nullptr);

    // Semitones from the lower row's first key for a key of the keyboard (Qt::Key), none for a key that
    // plays nothing.
    static std::optional<int> SemitonesOf(int qtKey);
    // -1 or 1 for the keys that move the rows an octave.
    static std::optional<int> OctaveStepOf(int qtKey);

    int GetOctave() const { return octave; }
    // Clamped to the octaves above; keys held sound on as they were pressed.
    void SetOctave(int value);
    int GetLowestKey() const;
    // "C3 to E5".
    QString DescribeRange() const;

Q_SIGNALS:
    void octaveChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a key event that reaches the receiver plays.
    bool Plays(QObject* receiver) const;
    void ReleaseHeld();

    QWidget& window;
    KeyPlayer& player;
    int octave = DefaultOctave;
    // The key that each keyboard key held sounds.
    std::map<int, int> held;
};

} // namespace Velmora::Desktop
