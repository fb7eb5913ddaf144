#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace Velmora::TestSupport
{

// A MIDI keyboard as the machine's ALSA sequencer sees one: a client of its own with a port that others
// subscribe to, which sends the notes a test plays. Needs /dev/snd/seq (HasSequencer).
class SequencerKeyboard
{
public:
    static constexpr const char* ClientName = "Velmora test keyboard";
    static constexpr const char* PortName = "Keys";

    static bool HasSequencer();

    SequencerKeyboard();
    SequencerKeyboard(const SequencerKeyboard&) = delete;
    SequencerKeyboard& operator=(const SequencerKeyboard&) = delete;
    ~SequencerKeyboard();

    int GetClientId() const;
    int GetPortId() const { return port; }
    // "Velmora test keyboard: Keys", as a list of the sequencer's ports names it.
    static std::string GetName();

    // A note on (velocity 0 for a key let go that way) or off, to every subscriber or to one address
    // (client >= 0). Returns whether the sequencer took it.
    bool Send(snd_seq_event_type_t type, int key, int velocity, int client = -1, int destinationPort = 0);

private:
    snd_seq_t* handle = nullptr;
    int port = -1;
};

} // namespace Velmora::TestSupport
