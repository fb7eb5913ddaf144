/*
 * Turns key presses anywhere in the application into notes for one window. The constructor hooks
 * eventFilter onto the application; a press is looked up in the key table, checked by Plays and
 * sent to the player, and the number played is kept in held under its Qt key. The matching
 * release, or the window losing activation, looks the number up there and ends the note. The
 * octave only sets where new presses start, so changing it leaves held notes alone.
 */
#include "Windows/ComputerKeyboard.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Tools/NoteName.h"
#include "Windows/KeyPlayer.h"

namespace Velmora::Desktop
{
namespace
{

constexpr int KeysPerOctave = 12;

struct MappedKey
{
    int qtKey;
    int semitones;
};

// Two rows, each laid out as a piano's white and black keys.
constexpr std::array<MappedKey, 34> MappedKeys{{
    {Qt::Key_Z, 0},          {Qt::Key_S, 1},      {Qt::Key_X, 2},      {Qt::Key_D, 3},  {Qt::Key_C, 4},
    {Qt::Key_V, 5},          {Qt::Key_G, 6},      {Qt::Key_B, 7},      {Qt::Key_H, 8},  {Qt::Key_N, 9},
    {Qt::Key_J, 10},         {Qt::Key_M, 11},     {Qt::Key_Comma, 12}, {Qt::Key_L, 13}, {Qt::Key_Period, 14},
    {Qt::Key_Semicolon, 15}, {Qt::Key_Slash, 16}, {Qt::Key_Q, 12},     {Qt::Key_2, 13}, {Qt::Key_W, 14},
    {Qt::Key_3, 15},         {Qt::Key_E, 16},     {Qt::Key_R, 17},     {Qt::Key_5, 18}, {Qt::Key_T, 19},
    {Qt::Key_6, 20},         {Qt::Key_Y, 21},     {Qt::Key_7, 22},     {Qt::Key_U, 23}, {Qt::Key_I, 24},
    {Qt::Key_9, 25},         {Qt::Key_O, 26},     {Qt::Key_0, 27},     {Qt::Key_P, 28},
}};

// The largest offset in MappedKeys, that of P, and it has to follow the table. At the highest
// octave the lowest key is 96, so the top one is 96 + 28 = 124, still within 127.
constexpr int HighestSemitones = 28;

bool IsTextField(const QWidget* widget)
{
    // An editable combo box takes the focus on behalf of its line edit, so it counts as text; one
    // that only offers a list does not.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
    {
        return combo->isEditable();
    }
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

ComputerKeyboard::ComputerKeyboard(QWidget& window, KeyPlayer& player, QObject* parent)
    : QObject(parent), window(window), player(player)
{
    // On the application, not the window, since a key event goes to the focused child widget
    // first.
    qApp->installEventFilter(this);
}

std::optional<int> ComputerKeyboard::SemitonesOf(int qtKey)
{
    const auto found = std::find_if(MappedKeys.begin(), MappedKeys.end(),
                                    [qtKey](const MappedKey& mapped) { return mapped.qtKey == qtKey; });
    return found == MappedKeys.end() ? std::nullopt : std::optional<int>(found->semitones);
}

std::optional<int> ComputerKeyboard::OctaveStepOf(int qtKey)
{
    switch (qtKey)
    {
    case Qt::Key_Minus:
        return -1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 1;
    default:
        return std::nullopt;
    }
}

void ComputerKeyboard::SetOctave(int value)
{
    const int clamped = std::clamp(value, LowestOctave, HighestOctave);
    // The exchange stores the new octave before the signal goes out, so slots read the new range;
    // a step past either end changes nothing and emits nothing.
    if (clamped != std::exchange(octave, clamped))
    {
        Q_EMIT octaveChanged();
    }
}

int ComputerKeyboard::GetLowestKey() const
{
    // Note names count C-1 as key 0.
    return (octave + 1) * KeysPerOctave;
}

QString ComputerKeyboard::DescribeRange() const
{
    using Core::Tools::NoteName;
    return tr("%1 to %2")
        .arg(QString::fromStdWString(NoteName::Format(GetLowestKey())),
             QString::fromStdWString(NoteName::Format(GetLowestKey() + HighestSemitones)));
}

void ComputerKeyboard::ReleaseHeld()
{
    for (const auto& [qtKey, key] : held)
    {
        player.Release(key);
    }
    held.clear();
}

bool ComputerKeyboard::Plays(QObject* receiver) const
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    // The focus widget decides, not the receiver, because an event a text field ignores travels on
    // to its parents.
    return widget != nullptr && widget->window() == &window && window.isActiveWindow() &&
           !IsTextField(QApplication::focusWidget());
}

bool ComputerKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window && event->type() == QEvent::WindowDeactivate)
    {
        // The window hears no release once another has the keyboard.
        ReleaseHeld();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    {
        return false;
    }
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const std::optional<int> semitones = SemitonesOf(keyEvent->key());
    const bool isPress = event->type() == QEvent::KeyPress;
    if (!isPress)
    {
        // A key let go ends what it started, wherever the focus went meanwhile.
        const auto found = held.find(keyEvent->key());
        if (found == held.end())
        {
            return false;
        }
        // Some platforms send release and press pairs while a key is held; those releases are
        // swallowed without ending the note.
        if (!keyEvent->isAutoRepeat())
        {
            player.Release(found->second);
            held.erase(found);
        }
        return true;
    }
    constexpr Qt::KeyboardModifiers Commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const std::optional<int> octaveStep = OctaveStepOf(keyEvent->key());
    // Shift is not among the commands, so a plus typed with Shift still moves the octave.
    if ((!semitones && !octaveStep) || (keyEvent->modifiers() & Commands) || !Plays(watched))
    {
        return false;
    }
    if (octaveStep)
    {
        SetOctave(octave + *octaveStep);
        return true;
    }
    // Z at octave 3 stores (3 + 1) * 12 + 0 = 48, and its release ends 48 even if the octave has
    // moved since. Repeats fall through and are still consumed.
    if (!keyEvent->isAutoRepeat() && !held.contains(keyEvent->key()))
    {
        const int key = GetLowestKey() + *semitones;
        held[keyEvent->key()] = key;
        player.Press(key);
    }
    return true;
}

} // namespace Velmora::Desktop
