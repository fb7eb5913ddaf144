#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "Binding/ErrorReporter.h"

class QMenu;

namespace Orbilex::Multimedia
{
class MidiInput;
}

namespace Velmora::Desktop
{

class KeyPlayer;

// MIDI keyboards through the ALSA sequencer: the window's input port, the keyboards' ports to connect it to
// in a menu, and the notes they send, played through the key player. A machine without a sequencer, or
// without a keyboard, says so in the menu.
//
// Thread: the user-interface thread only; the notes are read when the sequencer's descriptors are readable.
class MidiMenu final : public QObject
{
    Q_OBJECT

public:
    // The names other programs see: "Velmora:Keyboard".
    static constexpr const char* ClientName = "Velmora";
    static constexpr const char* PortName = "Keyboard";

    MidiMenu(QMenu& menu, KeyPlayer& player, const ErrorReporter& errorReporter, QObject* parent = nullptr);
    ~MidiMenu() override;

    // None without a sequencer.
    Orbilex::Multimedia::MidiInput* GetInput() const { return input.get(); }
    // Fills the menu as it is about to show: it lists the ports there are now.
    void Fill();

private:
    void ReadNotes();

    QMenu& menu;
    KeyPlayer& player;
    const ErrorReporter& errorReporter;
    std::unique_ptr<Orbilex::Multimedia::MidiInput> input;
    // Why there is no input, when the sequencer refused it.
    QString refusal;
};

} // namespace Velmora::Desktop
