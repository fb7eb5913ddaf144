/*
 * Plays notes into the ALSA sequencer from a client of its own. The constructor opens the client
 * and creates its port, Send passes single events through them, and the destructor closes the
 * client.
 */
#include "TestSupport/SequencerKeyboard.h"

#include <filesystem>
#include <stdexcept>

namespace Velmora::TestSupport
{

bool SequencerKeyboard::HasSequencer()
{
    return std::filesystem::exists("/dev/snd/seq");
}

SequencerKeyboard::SequencerKeyboard()
{
    if (snd_seq_open(&handle, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
    {
        throw std::runtime_error("the ALSA sequencer cannot be opened");
    }
    snd_seq_set_client_name(handle, ClientName);
    // The two capabilities let other clients read from the port and subscribe to it.
    port = snd_seq_create_simple_port(handle, PortName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE);
    if (port < 0)
    {
        // The destructor does not run for a constructor that throws, so the client is closed here.
        snd_seq_close(handle);
        throw std::runtime_error("the ALSA sequencer refuses the keyboard's port");
    }
}

SequencerKeyboard::~SequencerKeyboard()
{
    snd_seq_close(handle);
}

int SequencerKeyboard::GetClientId() const
{
    return snd_seq_client_id(handle);
}

std::string SequencerKeyboard::GetName()
{
    return std::string(ClientName) + ": " + PortName;
}

bool SequencerKeyboard::Send(snd_seq_event_type_t type, int key, int velocity, int client,
                             int destinationPort)
{
    snd_seq_event_t event{};
    event.type = type;
    event.data.note.note = static_cast<unsigned char>(key);
    event.data.note.velocity = static_cast<unsigned char>(velocity);
    snd_seq_ev_set_source(&event, port);
    if (client >= 0)
    {
        snd_seq_ev_set_dest(&event, client, destinationPort);
    }
    else
    {
        // Without an address the event goes to whoever subscribes to the port.
        snd_seq_ev_set_subs(&event);
    }
    // Direct events skip the queues, and the output call below skips the buffer, so no drain is
    // needed.
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(handle, &event) >= 0;
}

} // namespace Velmora::TestSupport
