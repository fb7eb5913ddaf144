/*
 * Connects MIDI keyboards to the key player and offers their ports in a menu. The constructor
 * opens the sequencer input once; from then on each readable descriptor leads to ReadNotes, which
 * presses or releases keys on the player. Fill rebuilds the menu from the ports present at that
 * moment, and toggling an entry connects or disconnects its port.
 */
#include "Windows/MidiMenu.h"

#include <QAction>
#include <QMenu>
#include <QSocketNotifier>

#include "Orbilex/Multimedia/MidiInput.h"
#include "Windows/KeyPlayer.h"

namespace Velmora::Desktop
{

using Orbilex::Multimedia::MidiInput;

MidiMenu::MidiMenu(QMenu& menu, KeyPlayer& player, const ErrorReporter& errorReporter, QObject* parent)
    : QObject(parent), menu(menu), player(player), errorReporter(errorReporter)
{
    // An exception from Open is kept as text, so the window still comes up. A null input with an
    // empty refusal therefore means there was no sequencer to open.
    if (const std::exception_ptr error =
            ErrorReporter::Capture([this] { input = MidiInput::Open(ClientName, PortName); }))
    {
        refusal = ErrorReporter::Describe(error);
    }
    if (input)
    {
        for (const int descriptor : input->GetPollDescriptors())
        {
            auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &MidiMenu::ReadNotes);
        }
    }
    connect(&menu, &QMenu::aboutToShow, this, &MidiMenu::Fill);
    Fill();
}

MidiMenu::~MidiMenu() = default;

void MidiMenu::Fill()
{
    menu.clear();
    if (!input)
    {
        menu.addAction(refusal.isEmpty() ? tr("No ALSA sequencer on this machine")
                                         : tr("The ALSA sequencer refused: %1").arg(refusal))
            ->setEnabled(false);
        return;
    }
    const std::vector<MidiInput::Source> sources = input->GetSources();
    if (sources.empty())
    {
        menu.addAction(tr("No MIDI keyboard found"))->setEnabled(false);
    }
    for (const MidiInput::Source& source : sources)
    {
        QAction* action = menu.addAction(QString::fromStdString(source.name));
        action->setCheckable(true);
        // Set before toggled is connected, so that showing an existing connection does not connect
        // it again.
        action->setChecked(input->IsConnected(source));
        // The source is captured by value because the list it comes from is gone when the user
        // toggles the entry.
        connect(action, &QAction::toggled, this,
                [this, source](bool isConnected)
                {
                    errorReporter.Run(
                        [&]
                        {
                            if (isConnected)
                            {
                                input->Connect(source);
                            }
                            else
                            {
                                input->Disconnect(source);
                            }
                        });
                });
    }
    menu.addSeparator();
    menu.addAction(tr("Other programs can send to %1:%2 (%3:%4)")
                       .arg(QString::fromLatin1(ClientName), QString::fromLatin1(PortName))
                       .arg(input->GetClientId())
                       .arg(input->GetPortId()))
        ->setEnabled(false);
}

void MidiMenu::ReadNotes()
{
    // The input exists here: the notifiers that lead to this slot are created only when it does.
    for (const MidiInput::Note& note : input->Read())
    {
        if (note.isDown)
        {
            player.Press(note.key, note.velocity);
        }
        else
        {
            player.Release(note.key);
        }
    }
}

} // namespace Velmora::Desktop
